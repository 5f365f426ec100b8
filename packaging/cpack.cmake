# cpack -G DEB (run in the build folder): one Debian package with the programs and
# everything the install rules place (with its copyright file and changelog), its library
# dependencies found by dpkg-shlibdeps. Its maintainer is KNET7_PACKAGE_CONTACT with
# KNET7_PACKAGE_EMAIL (packaging/CMakeLists.txt).
set(CPACK_PACKAGE_NAME knet7-configurator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KNET7_PACKAGE_MAINTAINER}")
# The package description: a summary under 80 characters, then lines of at most 79.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for the K-NET-7 radio modem")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads, edits and writes the configuration of a K-NET-7 radio modem over a
serial line and keeps configurations in .rmn files: the Radiomodem
Configurator window with its user manual, the command-line tool knet7ctl and
the simulated radio modem knet7-sim.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders 0755 and control files 0644 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries (Qt Core, Gui, Widgets, SerialPort, Charts, Sql, Print Support) come from
# dpkg-shlibdeps; the platform plugin the window needs to open and the SQLite driver of the
# history are loaded at run time, so they are named here, and the PostgreSQL driver a
# shared history needs is recommended.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
# Qt's own Italian texts (the buttons of the standard dialogs) are recommended too, for the
# window in Italian.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, qt6-translations-l10n")
include(CPack)
