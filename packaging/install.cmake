# What `cmake --install` puts in place besides the program, under any prefix: the picture, the
# lessons, the desktop entry and its metadata, the manual page, the shell completion, the docs.
install(FILES assets/DISP4.BAS DESTINATION ${CMAKE_INSTALL_DATADIR}/circulus)
# Lessons live beside the picture, where the program finds them by name; the docs are not
# needed to run (minimal systems leave /usr/share/doc out).
file(GLOB lesson_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.keys)
install(FILES ${lesson_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/circulus/lessons)
if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/examples/worksheets)
  install(DIRECTORY examples/worksheets DESTINATION ${CMAKE_INSTALL_DATADIR}/circulus/lessons)
endif()

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/circulus.desktop
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_SOURCE_DIR}/packaging/circulus.desktop.in
          -DOUT=${CMAKE_BINARY_DIR}/circulus.desktop -DLESSONS=${CMAKE_SOURCE_DIR}/examples
          -P ${CMAKE_SOURCE_DIR}/packaging/desktop_entry.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/circulus.desktop.in ${CMAKE_SOURCE_DIR}/packaging/desktop_entry.cmake
          ${lesson_files})
add_custom_target(circulus_desktop_entry ALL DEPENDS ${CMAKE_BINARY_DIR}/circulus.desktop)
install(FILES ${CMAKE_BINARY_DIR}/circulus.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
include(packaging/identity.cmake)
configure_file(packaging/circulus.metainfo.xml.in ${CMAKE_BINARY_DIR}/${CIRCULUS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${CIRCULUS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/circulus.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME circulus)

# The manual page carries the version and date of this build and the synopsis of the option
# table (tools/manual_synopsis), and is installed compressed, as manual pages are; -n keeps the
# build reproducible.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/circulus-version.txt CONTENT "${CIRCULUS_VERSION}\n${CIRCULUS_DATE}\n")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/circulus.1
  COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_SOURCE_DIR}/doc/circulus.1 -DOUT=${CMAKE_BINARY_DIR}/circulus.1
          -DVERSION_FILE=${CMAKE_BINARY_DIR}/circulus-version.txt -DSYNOPSIS_TOOL=$<TARGET_FILE:manual_synopsis>
          -P ${CMAKE_SOURCE_DIR}/packaging/fill_manual.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/circulus.1 ${CMAKE_BINARY_DIR}/circulus-version.txt manual_synopsis
          ${CMAKE_SOURCE_DIR}/packaging/fill_manual.cmake)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/circulus.1.gz
  COMMAND ${GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/circulus.1 > ${CMAKE_BINARY_DIR}/circulus.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/circulus.1)
add_custom_target(circulus_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/circulus.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/circulus.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md NEWS.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
