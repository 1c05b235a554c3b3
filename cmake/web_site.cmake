# What the page (web/index.html) finds beside it in the site: the bundled
# examples (examples/*.LNS and *.txt, examples/ja/*.txt) in examples/, and
# site.json with the version (from project(), as --version has it) and the
# examples' list.
#
# lns_site_examples(SITE_TARGET FOLDER) adds them to FOLDER after SITE_TARGET
# has put the site's other files there, then writes the service worker of the
# offline copy (lns-offline.js) with the list of every file of the site.
function(lns_site_examples site_target folder)
  set(examples ${PROJECT_SOURCE_DIR}/examples)
  file(GLOB english RELATIVE ${examples} CONFIGURE_DEPENDS ${examples}/*.LNS ${examples}/*.txt)
  file(GLOB japanese RELATIVE ${examples} CONFIGURE_DEPENDS ${examples}/ja/*.txt)
  list(TRANSFORM english PREPEND ${examples}/ OUTPUT_VARIABLE english_files)
  list(TRANSFORM japanese PREPEND ${examples}/ OUTPUT_VARIABLE japanese_files)

  list(TRANSFORM english REPLACE "(.+)" "\"\\1\"")
  list(TRANSFORM japanese REPLACE "(.+)" "\"\\1\"")
  list(JOIN english ", " english)
  list(JOIN japanese ", " japanese)
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/site.json)
  file(CONFIGURE OUTPUT ${listing} @ONLY CONTENT
"{\"version\": \"@PROJECT_VERSION@\", \"examples\": [
  {\"label\": \"English\", \"files\": [@english@]},
  {\"label\": \"日本語\", \"files\": [@japanese@]}]}
")

  add_custom_target(lns_site_examples ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/examples/ja
    COMMAND ${CMAKE_COMMAND} -E copy ${english_files} ${folder}/examples
    COMMAND ${CMAKE_COMMAND} -E copy ${japanese_files} ${folder}/examples/ja
    COMMAND ${CMAKE_COMMAND} -E copy ${listing} ${folder}
    DEPENDS ${english_files} ${japanese_files} ${listing} VERBATIM)
  add_dependencies(lns_site_examples ${site_target})

  add_custom_target(lns_site_offline ALL
    COMMAND ${CMAKE_COMMAND} -DSITE=${folder} -DSOURCE=${PROJECT_SOURCE_DIR}/web/offline.js
            -P ${PROJECT_SOURCE_DIR}/cmake/web_offline.cmake
    VERBATIM)
  add_dependencies(lns_site_offline lns_site_examples)
endfunction()
