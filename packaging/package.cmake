# `make package`: a Debian package of what `cmake --install` puts in place, under /usr.
set(CIRCULUS_MAINTAINER "Circulus maintainers <maintainers@users.noreply.c-seed-79f6a3a7.example>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME circulus)
set(CPACK_PACKAGE_VENDOR "Circulus")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${CIRCULUS_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # circulus_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CIRCULUS_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: the packages that hold the shared libraries the program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# PLplot loads its drivers at run time, so no library link names the one that draws the
# figures of --plot.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "plplot-driver-cairo")
# The extended description below the summary, in lines that fit the control file; CPack
# indents them.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Four compliant compartments (pulmonary artery, pulmonary vein, systemic\n"
  "arteries, systemic veins) form a closed ring, driven by a right and a left\n"
  "heart whose outputs follow Starling curves; a baroreceptor reflex can be put\n"
  "into the loop. A run is shown as a picture of the circulation with gauges and\n"
  "a beating heart, or as rows of numbers, and a results screen sets the old and\n"
  "the new steady state side by side above a menu of parameters to change. Keys\n"
  "change resistances, compliances, contractility and the venous volume while a\n"
  "run is shown. It runs in a window, or headless from a key script for lessons\n"
  "and batch work.")

include(CPack)
