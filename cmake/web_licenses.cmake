# cmake -DMODULES=node_modules -DPACKAGES="a;b" -DOUT=file -P web_licenses.cmake:
# writes the license of each npm package that a bundle holds into OUT, each
# under the package's name, for the copy of the bundle that the site serves.
set(text "The npm packages bundled into lns-editor.js, and their licenses.\n")
foreach(package ${PACKAGES})
  file(READ ${MODULES}/${package}/package.json manifest)
  string(JSON version GET "${manifest}" version)
  file(READ ${MODULES}/${package}/LICENSE license)
  string(APPEND text "\n==== ${package} ${version} ====\n\n${license}")
endforeach()
file(WRITE ${OUT} "${text}")
