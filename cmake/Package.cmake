# `cpack -G DEB` makes a .deb of what `cmake --install` puts in place. Its dependencies are computed by
# dpkg-shlibdeps from the libraries the executable links, never typed by hand.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME satchel-siege)
set(CPACK_PACKAGE_VENDOR "Brindlewood Games")
set(SATCHEL_MAINTAINER "Brindlewood Games <games@brindlewoodgames.com>" CACHE STRING "Maintainer of the .deb")
set(CPACK_PACKAGE_CONTACT "${SATCHEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Merge warriors in your backpack and defend the tower")
set(CPACK_PACKAGE_DESCRIPTION "A merge-inventory auto-battler: roll warrior items, drag them into a grid \
backpack, merge equal ones and battle waves of enemies defending a tower.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # satchel-siege_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
