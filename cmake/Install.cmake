# The installed tree, relocatable as a whole (every run path is relative to $ORIGIN):
#
#   bin/brightfell                        the command
#   lib/brightfell/                       libplatform.so, the program modules and applets
#   share/brightfell/fonts/, wip/         what new machines are filled from
#   share/applications/, share/icons/, share/man/man1/   the desktop's and the manual's
#
# and the Debian package of it (`cpack -G DEB` in the build folder).
set(BRIGHTFELL_INSTALL_LIB lib/brightfell)
set(BRIGHTFELL_INSTALL_SHARE share/brightfell)

set_target_properties(brightfell PROPERTIES INSTALL_RPATH "$ORIGIN/../${BRIGHTFELL_INSTALL_LIB}")
install(TARGETS brightfell RUNTIME DESTINATION bin)
install(TARGETS platform LIBRARY DESTINATION ${BRIGHTFELL_INSTALL_LIB})

# The programs and applets lie beside the library; the machine's copies of them find it
# already loaded by the session.
# (The host programs DOSPROBE.EXE and ONDRASET.EXE keep their reserved run path, see
# brightfell_reserve_run_path.)
foreach(module quilmere mulcher wipeling orderly)
  set_target_properties(${module} PROPERTIES INSTALL_RPATH "$ORIGIN")
endforeach()
install(TARGETS quilmere ondraset mulcher wipeling orderly LIBRARY DESTINATION ${BRIGHTFELL_INSTALL_LIB})
install(TARGETS dosprobe RUNTIME DESTINATION ${BRIGHTFELL_INSTALL_LIB})

install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/fonts/ DESTINATION ${BRIGHTFELL_INSTALL_SHARE}/fonts
        FILES_MATCHING PATTERN "*.FON")
install(DIRECTORY ${BRIGHTFELL_ART_DIR}/quilmere/wip/ DESTINATION ${BRIGHTFELL_INSTALL_SHARE}/wip)
install(FILES ${CMAKE_BINARY_DIR}/bin/QUILMERE.HLP DESTINATION ${BRIGHTFELL_INSTALL_SHARE}/help)

# Desktop integration: the menu entry, the icon drawn from the frame icon, the manual page.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brightfell.desktop DESTINATION share/applications)
install(DIRECTORY ${BRIGHTFELL_ART_DIR}/desktop/hicolor DESTINATION share/icons)

find_program(SCDOC scdoc REQUIRED)
set(brightfell_manual ${CMAKE_BINARY_DIR}/man/brightfell.1.gz)
add_custom_command(OUTPUT ${brightfell_manual}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND sh -c "${SCDOC} < ${PROJECT_SOURCE_DIR}/packaging/brightfell.1.scd | gzip -9n > ${brightfell_manual}"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/brightfell.1.scd
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_target(brightfell_manual ALL DEPENDS ${brightfell_manual})
install(FILES ${brightfell_manual} DESTINATION share/man/man1)

# The Debian package: its dependencies are read off the installed binaries
# (dpkg-shlibdeps); the opener of documents and the fonts the build used are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brightfell)
set(CPACK_PACKAGE_VENDOR "Brightfell")
set(CPACK_PACKAGE_CONTACT "Brightfell developers <brightfell@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_PACKAGE_DESCRIPTION "Brightfell is a graphical desktop shell and file manager in the bitmap-skinned
style of the early-1990s Windows 3.x utilities. Its file manager Quilmere lists,
copies, moves, renames, annotates, shreds and launches real files of the host,
on a machine of DOS drives made over host folders (your home folder is drive H:).")
# The platform library is the package's own: dpkg-shlibdeps finds it in the build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_STRIP_FILES ON)
include(CPack)
