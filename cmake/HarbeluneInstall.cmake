# What `cmake --install` puts in place and how `cpack -G DEB` packs it.
include(GNUInstallDirs)

set(HARBELUNE_APP_ID "org.harbelune.Harbelune")
set(HARBELUNE_DATA_DIR "${CMAKE_SOURCE_DIR}/data")
set(HARBELUNE_ICON_SIZES 16 22 24 32 48 64 128 256)
# The shown version, e.g. "2.5a" (the release number becomes a letter).
if(PROJECT_VERSION_PATCH GREATER 0)
    math(EXPR _letter "96 + ${PROJECT_VERSION_PATCH}")
    string(ASCII ${_letter} _letter)
    set(HARBELUNE_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}${_letter}")
else()
    set(HARBELUNE_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()

install(TARGETS harbelune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${HARBELUNE_DATA_DIR}/${HARBELUNE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${HARBELUNE_DATA_DIR}/${HARBELUNE_APP_ID}.metainfo.xml
    ${CMAKE_BINARY_DIR}/data/${HARBELUNE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/${HARBELUNE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size IN LISTS HARBELUNE_ICON_SIZES)
    install(FILES ${HARBELUNE_DATA_DIR}/icons/${size}x${size}/${HARBELUNE_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/src/app/resources/harbelune.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${HARBELUNE_APP_ID}.svg)

# Debian keeps a package's machine-readable licence terms beside its
# documentation, under the package's own name.
install(FILES ${HARBELUNE_DATA_DIR}/copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/harbelune)

# TCodeTemplates::readPath finds it as ../share/harbelune beside bin/.
install(FILES ${CMAKE_SOURCE_DIR}/src/documents/templates.inc
    DESTINATION ${CMAKE_INSTALL_DATADIR}/harbelune)

# The manual page, with the version and the installed paths filled in, and
# compressed as Debian keeps them.
configure_file(${HARBELUNE_DATA_DIR}/harbelune.1 ${CMAKE_BINARY_DIR}/data/harbelune.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/harbelune.1.gz
    COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/data/harbelune.1 > ${CMAKE_BINARY_DIR}/data/harbelune.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/data/harbelune.1
    VERBATIM)
add_custom_target(harbelune_manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/data/harbelune.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/data/harbelune.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The German manual page, under the language's own folder.
configure_file(${HARBELUNE_DATA_DIR}/harbelune.de.1 ${CMAKE_BINARY_DIR}/data/de/harbelune.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/de/harbelune.1.gz
    COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/data/de/harbelune.1 > ${CMAKE_BINARY_DIR}/data/de/harbelune.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/data/de/harbelune.1
    VERBATIM)
add_custom_target(harbelune_manpage_de ALL DEPENDS ${CMAKE_BINARY_DIR}/data/de/harbelune.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/data/de/harbelune.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)

# Debian package: shlibdeps finds the libraries the binary links; the
# plugins Qt loads at run time (window system, SVG icons) and the icon theme
# it asks for are named here, as no linker sees them.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "harbelune")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Harbelune developers")
set(CPACK_PACKAGE_CONTACT "The Harbelune developers <dev@harbelune.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text editor for files on FTP servers")
set(CPACK_PACKAGE_DESCRIPTION
    "Harbelune edits web pages and text files that live on FTP servers: connect, double-click a file, edit it in a syntax-highlighted tab (HTML, PHP, plain text), and every save sends it back. It offers a local explorer, a transfer queue, remote file commands, a log of the FTP dialogue and site profiles.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${HARBELUNE_PRODUCT_PAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "editors")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, adwaita-icon-theme, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-image-formats-plugins, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
