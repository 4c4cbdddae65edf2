# What `cmake --install` puts where, and the Debian package built from the same rules
# (`make package`). The programs find their shared files and imflib from their own folder, so
# the prefix can be anything.

install(TARGETS tessarand-cli boxrunner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TESSARAND_GUI)
    install(TARGETS tessarand RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # Loaded by name at run time, so it lives in a folder of the program's own.
    install(TARGETS imflib LIBRARY DESTINATION ${TESSARAND_LIBRARY_DIR})
endif()

# The game definitions and the built-in level; the desktop entry goes where menus look for it.
install(DIRECTORY resources/ DESTINATION ${TESSARAND_SHARED_DIR} PATTERN desktop EXCLUDE)
install(FILES resources/desktop/tessarand.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/desktop/tessarand.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES resources/desktop/tessarand.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarand)
set(CPACK_PACKAGE_VENDOR "Tessarand")
set(CPACK_PACKAGE_CONTACT "Tessarand developers <tessarand@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for Wolfenstein 3D game data")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tessarand edits the data files of Wolfenstein 3D and of games built on its\n"
    "engine: levels in 2D and 3D, wall textures and sprites, pictures, fonts and\n"
    "text screens, digitized sounds and AdLib music. It comes with tessarand-cli\n"
    "for batch work and boxrunner, which starts DOSBox.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tessarand.example.org/")
# The libraries come from what the programs link; Qt's platform plugins are only recommended by
# Qt, and without them the editor cannot open a window.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "dosbox")
include(CPack)
