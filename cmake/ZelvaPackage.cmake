# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack` makes a Debian package of what ZelvaInstall.cmake installs. Its dependencies come from
# the shared libraries the programs link (dpkg-shlibdeps), and Qt's translations; Debian's Qt GUI
# library carries the X11 platform plugin.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zelvane developers")
set(CPACK_PACKAGE_CONTACT "Zelvane maintainers <maintainers@users.noreply.c-seed-8cae6565.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZELVA_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own Russian texts (standard buttons, file dialogs) are loaded at run time, not linked, so
# no library names them: without them, as on an installation without recommended packages, the
# standard boxes of the Russian window turn English. dpkg-shlibdeps adds the linked libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"output choke calculator for stacked powdered-iron ring cores
Zelvane designs the output choke of a switching converter wound on stacked
powdered-iron ring cores (MicroMetals mixes -8, -26 and -52). It finds the
number of turns taking into account how the permeability of the mix falls
under the DC bias, and gives the inductance under bias, ripple and peak
current, peak induction, core and copper losses, the temperature rise and the
winding. It keeps a catalogue of ring cores and saves and loads calculations.
.
The window (Zelva) is in Russian; zelva-cli does the same calculation and
keeps the catalogue from the command line. Started from the applications
menu, the window keeps its catalogue and settings in ~/.local/share/zelvane.")

include(CPack)
