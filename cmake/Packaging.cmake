# The Debian package (`make package`, or `cpack -G DEB` in the build folder).
#
# The program is installed whole, in the same layout as the portable folder,
# under /usr/lib/zelvanor: the program, its "assets" and the Assistant in
# "Assistant" below it, because both programs find each other and their
# assets relative to their own executables. /usr/lib/<package> is where a
# Debian package keeps a program's private folder (/opt is left to software
# installed outside the package system). /usr/bin/zelvanor is a link to the
# program, for the menu entry and the command line. That folder is not
# writable for users, so the installed program keeps each user's data in the
# user's own application-data folder.
set(ZELVANOR_PACKAGE_DIR lib/zelvanor)
# CPack installs through the `preinstall` target, which would otherwise build
# everything (tests, tools, benchmarks) first; `make package` builds the two
# programs itself.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

install(TARGETS Zelvanor RUNTIME DESTINATION ${ZELVANOR_PACKAGE_DIR} COMPONENT zelvanor)
install(TARGETS zelvanor_assistant_app RUNTIME DESTINATION ${ZELVANOR_PACKAGE_DIR}/Assistant COMPONENT zelvanor)
install(FILES assets/app.ico assets/app_icon.png assets/logo.png
        DESTINATION ${ZELVANOR_PACKAGE_DIR}/assets COMPONENT zelvanor)

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(CREATE_LINK ../lib/zelvanor/Zelvanor ${CMAKE_BINARY_DIR}/packaging/zelvanor SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/zelvanor DESTINATION bin COMPONENT zelvanor)
install(FILES packaging/zelvanor.desktop DESTINATION share/applications COMPONENT zelvanor)
install(FILES assets/app_icon.png DESTINATION share/icons/hicolor/256x256/apps
        RENAME zelvanor.png COMPONENT zelvanor)

set(CPACK_GENERATOR DEB)
# Only the package's own files, whatever else the build may install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};zelvanor;/")
set(CPACK_PACKAGE_NAME zelvanor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Zelvanor)
set(CPACK_PACKAGE_CONTACT "Zelvanor <support@zelvanor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rental property manager for landlords")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Keeps properties, tenants and lease contracts with their rent, deposits and rent increases, "
    "records payments month by month and makes receipts, reports, reminders and backups, in Greek "
    "and English. Zelvanor Assistant, installed with it, helps with the paperwork towards the authorities "
    "and reads the program's database read-only.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zelvanor.example")
# The dependencies are what dpkg-shlibdeps finds the two programs linked to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
