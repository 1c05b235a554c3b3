# The message catalogues: po/LANG.po compiled by msgfmt at build time. Linux
# reads them from LOCALE/LANG/LC_MESSAGES/lns.mo (locale/ beside lns in a build
# tree, share/locale in an install); Windows carries the Japanese one inside
# the program, and so does the web build (whose caller chooses the language).
set(LNS_LANGUAGES ja)

find_program(LNS_MSGFMT msgfmt REQUIRED)

# po/LANG.po compiled into `mo`.
function(lns_compile_catalogue lang mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${LNS_MSGFMT} --check -o ${mo} ${PROJECT_SOURCE_DIR}/po/${lang}.po
    DEPENDS ${PROJECT_SOURCE_DIR}/po/${lang}.po
    COMMENT "Compiling po/${lang}.po"
    VERBATIM)
endfunction()

if(WIN32 OR EMSCRIPTEN)
  set(mo ${CMAKE_BINARY_DIR}/generated/ja.mo)
  set(source ${CMAKE_BINARY_DIR}/generated/japanese_catalogue.cpp)
  lns_compile_catalogue(ja ${mo})
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DMO=${mo} -DOUT=${source} -DNAME=kJapaneseCatalogue
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_catalogue.cmake
    DEPENDS ${mo} ${PROJECT_SOURCE_DIR}/cmake/embed_catalogue.cmake
    COMMENT "Writing the Japanese catalogue into ${source}"
    VERBATIM)
  if(WIN32)
    target_sources(lns_base PRIVATE src/base/messages_win32.cpp src/base/embedded_catalogue.cpp
      ${source})
  else()
    target_sources(lns_base PRIVATE src/base/messages_web.cpp src/base/embedded_catalogue.cpp
      ${source})
  endif()
  return()
endif()

target_sources(lns_base PRIVATE src/base/messages_gettext.cpp)
set(LNS_CATALOGUES)
foreach(lang ${LNS_LANGUAGES})
  set(mo ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/lns.mo)
  lns_compile_catalogue(${lang} ${mo})
  list(APPEND LNS_CATALOGUES ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
add_custom_target(lns_catalogues ALL DEPENDS ${LNS_CATALOGUES})
