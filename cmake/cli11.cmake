# CLI11 reads the command line: header-only, Debian's libcli11-dev. It is seen through a root of
# its own that holds its folder alone (CLI11_ROOT): the web build's tool chain looks only in its
# own system root, and all of /usr/include on any compiler's path would shadow the headers of
# that compiler's own library.
find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
set(CLI11_ROOT ${CMAKE_BINARY_DIR}/include/cli11)
file(MAKE_DIRECTORY ${CLI11_ROOT})
if(NOT EXISTS ${CLI11_ROOT}/CLI)
  file(CREATE_LINK ${CLI11_INCLUDE_DIR}/CLI ${CLI11_ROOT}/CLI SYMBOLIC)
endif()
add_library(circulus_cli11 INTERFACE)
target_include_directories(circulus_cli11 SYSTEM INTERFACE ${CLI11_ROOT})
