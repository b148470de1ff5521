# Who publishes this build: the homepage and, made from it, the AppStream id (which also names
# the metadata file). The one place to set them is the CIRCULUS_HOMEPAGE cache variable or the
# variable of that name in the environment (debian/rules passes it on), e.g.
#   make package CMAKE_FLAGS=-DCIRCULUS_HOMEPAGE=https://github.com/OWNER/circulus
# Without either, the homepage is the address the tree was cloned from (its git remote
# "origin", when that is a web address), else the fallback below.
#
# The id is the homepage's host reversed, then the project's name: io.github.OWNER.NAME for
# https://github.com/OWNER/NAME (the forge's pages host, as AppStream asks of a project with no
# domain of its own; GitLab alike), org.example.circulus for https://example.org/... .
# Whoever publishes the package keeps that id for good: software centres follow it.
set(circulus_fallback_homepage "https://example.org/circulus")

if(NOT DEFINED CIRCULUS_HOMEPAGE AND DEFINED ENV{CIRCULUS_HOMEPAGE})
  set(CIRCULUS_HOMEPAGE "$ENV{CIRCULUS_HOMEPAGE}" CACHE STRING "The project's homepage (AppStream, the id)")
endif()
if(NOT DEFINED CIRCULUS_HOMEPAGE)
  set(origin "")
  find_program(CIRCULUS_GIT git)
  if(CIRCULUS_GIT AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
    execute_process(COMMAND ${CIRCULUS_GIT} -C ${CMAKE_SOURCE_DIR} remote get-url origin
                    OUTPUT_VARIABLE origin OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  # git@host:owner/name.git and https://host/owner/name.git alike, as the web address.
  string(REGEX REPLACE "^git@([^:]+):" "https://\\1/" origin "${origin}")
  string(REGEX REPLACE "\\.git$" "" origin "${origin}")
  if(NOT origin MATCHES "^https?://[^/]+")
    set(origin ${circulus_fallback_homepage})
  endif()
  set(CIRCULUS_HOMEPAGE "${origin}" CACHE STRING "The project's homepage (AppStream, the id)")
endif()

if(NOT CIRCULUS_HOMEPAGE MATCHES "^https?://([^/:@]+@)?([A-Za-z0-9.-]+)(:[0-9]+)?(/([^/]+)(/([^/]+))?)?")
  message(FATAL_ERROR "CIRCULUS_HOMEPAGE is not a web address: ${CIRCULUS_HOMEPAGE}")
endif()
string(TOLOWER "${CMAKE_MATCH_2}" host)
set(owner "${CMAKE_MATCH_5}")
set(name "${CMAKE_MATCH_7}")
string(REGEX REPLACE "^www\\." "" host "${host}")
string(REPLACE "." ";" parts "${host}")
list(REVERSE parts)
list(JOIN parts "." reversed)
if(host MATCHES "^(github|gitlab)\\.com$" AND owner AND name)
  # A project on a forge: the forge's pages host of its owner, then the repository's name.
  string(REGEX REPLACE "\\.com$" ".io" forge "${host}")
  string(REPLACE "." ";" parts "${forge}")
  list(REVERSE parts)
  list(JOIN parts "." reversed)
  set(id "${reversed}.${owner}.${name}")
else()
  set(id "${reversed}.circulus")
endif()
# The id's parts are letters, digits and '_'; none begins with a digit.
string(TOLOWER "${id}" id)
string(REGEX REPLACE "[^a-z0-9_.]" "_" id "${id}")
string(REGEX REPLACE "(^|\\.)([0-9])" "\\1_\\2" id "${id}")
set(CIRCULUS_APP_ID "${id}")
