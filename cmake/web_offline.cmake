# cmake -DSITE=folder -DSOURCE=web/offline.js -P web_offline.cmake: writes
# SITE/lns-offline.js, the service worker of the site's offline copy, with
# the list of the site's files and a digest of their contents in place of the
# source's FILES and BUILD.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files lns-offline.js)
list(SORT files)
set(digests "")
set(listing "")
foreach(name ${files})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  string(APPEND listing "  '${name}',\n")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 build)
file(READ ${SOURCE} worker)
string(REGEX REPLACE "const FILES = [^\n]*" "const FILES = [\n${listing}];" worker "${worker}")
string(REGEX REPLACE "const BUILD = [^\n]*" "const BUILD = '${build}';" worker "${worker}")
file(WRITE ${SITE}/lns-offline.js.new "${worker}")
file(COPY_FILE ${SITE}/lns-offline.js.new ${SITE}/lns-offline.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/lns-offline.js.new)
