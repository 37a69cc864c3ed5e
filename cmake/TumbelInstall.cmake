# Installation and the Debian package. The program folder goes to lib/tumbel2 under the prefix
# (binary, language files, manual, and the marker that tells the program it is an installed
# copy); bin/tumbel2 links to the binary; the menu entry and the icons go where the desktop
# looks for them.
set(TUMBEL_INSTALL_PROGRAM_DIR lib/tumbel2)

install(TARGETS Tumbel2 RUNTIME DESTINATION ${TUMBEL_INSTALL_PROGRAM_DIR})
file(GLOB TUMBEL_INSTALL_LANGUAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.lng)
install(FILES ${TUMBEL_INSTALL_LANGUAGE_FILES} ${CMAKE_SOURCE_DIR}/packaging/Tumbel2.installed
        DESTINATION ${TUMBEL_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/course DESTINATION ${TUMBEL_INSTALL_PROGRAM_DIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/resources/manual)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/manual DESTINATION ${TUMBEL_INSTALL_PROGRAM_DIR})
endif()
install(CODE [[
  set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(MAKE_DIRECTORY "${bin}")
  file(CREATE_LINK ../lib/tumbel2/Tumbel2 "${bin}/tumbel2" SYMBOLIC)
]])

install(FILES ${CMAKE_SOURCE_DIR}/packaging/tumbel2.desktop DESTINATION share/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/images/tumbel-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME tumbel2.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/images/tumbel.svg
        DESTINATION share/icons/hicolor/scalable/apps RENAME tumbel2.svg)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/tumbel2)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tumbel2)
set(CPACK_PACKAGE_VENDOR "Tumbel 2.0")
set(CPACK_PACKAGE_CONTACT "Tumbel 2.0 <tumbel2@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for training radio operators")
set(CPACK_PACKAGE_DESCRIPTION "Write, open and edit radiograms (texts in the DOS code page \
866) in a coloured editor, generate training texts of five-symbol groups, analyse the symbols \
of a text, hear a radiogram in Morse code or write it to a WAV file at a chosen speed and band \
conditions, check a received copy against the sent radiogram, print radiograms and export them \
to PDF.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries the binary links come from dpkg-shlibdeps; the toolkit's X11 platform plugin
# comes with its GUI library, the printing plugin with its print support library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The course's database driver is a plugin of Qt SQL, loaded by name and unseen by shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")
include(CPack)
