# What an install carries beside the program (the examples, the shell
# completions), and the Debian packages made of an install: lns, and lns-gtk
# with the desktop module, which lns recommends, so that a server installs
# without GTK.
#
# The packages are made by CPack's DEB generator from the install rules
# themselves, so a file installed by `cmake --install` is in a package without
# a second list of files; dpkg-shlibdeps computes their dependencies.

install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES dist/completions/lns.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME lns)
install(FILES dist/completions/_lns DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES dist/completions/lns.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

# Debian's places: the man page and the changelog compressed, the license in
# each package's copyright file (LNS_DEBIAN_LAYOUT: the preset dist).
set(CPACK_PACKAGE_CONTACT "The lns developers <lns@users.noreply.invalid>")
if(LNS_DEBIAN_LAYOUT)
  set(compressed ${CMAKE_BINARY_DIR}/compressed)
  # The Debian changelog names the version and the date (of the commit, when
  # SOURCE_DATE_EPOCH gives it); the notes themselves are CHANGELOG.md.
  string(TIMESTAMP LNS_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file(dist/debian/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
  foreach(pair "docs/lns.1:lns.1.gz" "CHANGELOG.md:CHANGELOG.md.gz" "${CMAKE_BINARY_DIR}/changelog:changelog.gz")
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 source)
    list(GET pair 1 target)
    get_filename_component(source ${source} ABSOLUTE)
    add_custom_command(OUTPUT ${compressed}/${target}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
      COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${compressed}/${target}
      DEPENDS ${source} VERBATIM)
    list(APPEND compressed_files ${compressed}/${target})
  endforeach()
  add_custom_target(lns_compressed_docs ALL DEPENDS ${compressed_files})
  install(FILES ${compressed}/lns.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${compressed}/CHANGELOG.md.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES dist/debian/lns-gtk.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    COMPONENT gtk RENAME lns-gtk)
  foreach(package lns lns-gtk)
    if(package STREQUAL lns)
      set(component lns)
    else()
      set(component gtk)
    endif()
    install(FILES dist/debian/copyright ${compressed}/changelog.gz
      DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  endforeach()
else()
  install(FILES docs/lns.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lns)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The lns developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_LNS_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/strip_sections.cmake)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL lns gtk)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_LNS_PACKAGE_NAME lns)
set(CPACK_DEBIAN_GTK_PACKAGE_NAME lns-gtk)
# libedit is loaded when a terminal run first edits a line (lns reads plain
# lines without it), so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_LNS_PACKAGE_RECOMMENDS "lns-gtk (= ${PROJECT_VERSION}), libedit2")
set(CPACK_DEBIAN_GTK_PACKAGE_DEPENDS "lns (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_GTK_PACKAGE_SECTION x11)
# Each package's description: its first line is the short one that apt show
# and package lists give, so that lns and lns-gtk tell themselves apart.
# CPack would put the project's one summary before both (a false constant
# such as IGNORE keeps it from doing so).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY IGNORE)
set(CPACK_DEBIAN_LNS_DESCRIPTION "runner for .LNS scripts, with check, pack and unpack
lns runs .LNS scripts: scripts in a small line-oriented language that talk
to their user only through message, question and input boxes. It shows them
in the terminal or, with lns-gtk, as desktop dialogs; a batch mode answers
them from a file and writes a JSON Lines transcript.
.
lns check reports the lines that will stop a run or run other than they
look; lns pack and lns unpack turn text files into script files and back.")
set(CPACK_DEBIAN_GTK_DESCRIPTION "desktop dialogs for lns (GTK 3)
The module that lns loads to show a script's message, question and input
boxes as GTK 3 dialogs on a Linux desktop, with the file chooser and the
still-running window. lns runs in the terminal and in batch mode without it.")
include(CPack)
