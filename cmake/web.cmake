# The web build: lns compiled to WebAssembly with Emscripten, the header-only
# libraries from the build machine. Needs NODE_PATH=/usr/share/nodejs (Debian's
# emcc finds its JavaScript helpers there; the preset sets it).

include(cmake/host_headers.cmake)
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# The core's calls (web_session.cpp), for the worker and for Node.
set(LNS_CORE_EXPORTS
  _malloc,_free,_lns_start,_lns_step,_lns_answer,_lns_stop,_lns_breakpoints,_lns_resume,_lns_check,_lns_pack,_lns_bytes,_lns_unpack)
set(LNS_CORE_LINK_OPTIONS -sMODULARIZE=1 -sEXPORT_NAME=createLnsCore
  -sEXPORTED_FUNCTIONS=${LNS_CORE_EXPORTS} -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sINCOMING_MODULE_JS_API=[] -sFILESYSTEM=0)

# The version of the npm package (web/package.json) is the project's.
file(READ ${PROJECT_SOURCE_DIR}/web/package.json LNS_NPM_MANIFEST)
string(JSON LNS_NPM_VERSION GET "${LNS_NPM_MANIFEST}" version)
if(NOT LNS_NPM_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "web/package.json has version ${LNS_NPM_VERSION}, the project ${PROJECT_VERSION}")
endif()

# Makes `target` one JavaScript file (the WebAssembly inside it) that Node runs
# as a command: the real file system and standard streams (NODERAWFS), the
# arguments of the Node process, and its exit status.
function(lns_node_program target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1 -sNODERAWFS=1
    -sEXIT_RUNTIME=1)
endfunction()

# The page's files in web/, put into the site as they are.
set(LNS_SITE_FILES index.html app.js style.css page-texts.js share-link.js favicon.svg
  manifest.webmanifest lns.js lns-dialogs.js lns-worker.js lns-session.js)

# The npm packages that building the site and the package needs (the editor,
# esbuild; TypeScript and axe-core for the tests), installed into
# build/web/npm-tools from web/package-lock.json.
set(LNS_NPM_TOOLS ${CMAKE_BINARY_DIR}/npm-tools)
add_custom_command(OUTPUT ${LNS_NPM_TOOLS}/node_modules/.package-lock.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LNS_NPM_TOOLS}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/package.json
          ${PROJECT_SOURCE_DIR}/web/package-lock.json ${LNS_NPM_TOOLS}
  COMMAND npm ci --no-audit --no-fund --loglevel=error --prefix ${LNS_NPM_TOOLS}
  DEPENDS ${PROJECT_SOURCE_DIR}/web/package.json ${PROJECT_SOURCE_DIR}/web/package-lock.json
  COMMENT "Installing the site's npm packages (web/package-lock.json)"
  VERBATIM)

# Makes `target` an ES module `output`.mjs for a Web Worker, its WebAssembly in
# `output`.wasm beside it (fetched from the same place), exporting the lns_*
# functions of web_session.cpp; puts the page's files and the script view
# (web/editor, bundled with esbuild) beside it, so that the folder holds the
# whole site.
function(lns_worker_module target output)
  target_link_options(${target} PRIVATE -sENVIRONMENT=worker -sEXPORT_ES6=1
    ${LNS_CORE_LINK_OPTIONS})
  get_filename_component(folder ${CMAKE_BINARY_DIR}/${output} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output} SUFFIX .mjs)
  list(TRANSFORM LNS_SITE_FILES PREPEND ${PROJECT_SOURCE_DIR}/web/ OUTPUT_VARIABLE files)
  file(GLOB editor CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/editor/*.js)
  # The npm packages that the bundle holds (esbuild --metafile lists them).
  set(bundled @codemirror/view @codemirror/state @codemirror/commands @codemirror/language
    @lezer/common @lezer/highlight style-mod @marijn/find-cluster-break w3c-keyname)
  add_custom_command(OUTPUT ${folder}/lns-editor.js ${folder}/lns-editor.LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${LNS_NPM_TOOLS}/node_modules
            ${LNS_NPM_TOOLS}/node_modules/.bin/esbuild ${PROJECT_SOURCE_DIR}/web/editor/script-view.js
            --bundle --format=esm --minify --legal-comments=eof --log-level=warning
            "--banner:js=/* CodeMirror 6 and the packages it needs, MIT License: lns-editor.LICENSE.txt */"
            --outfile=${folder}/lns-editor.js
    COMMAND ${CMAKE_COMMAND} "-DPACKAGES=${bundled}" -DMODULES=${LNS_NPM_TOOLS}/node_modules
            -DOUT=${folder}/lns-editor.LICENSE.txt -P ${PROJECT_SOURCE_DIR}/cmake/web_licenses.cmake
    DEPENDS ${editor} ${LNS_NPM_TOOLS}/node_modules/.package-lock.json
            ${PROJECT_SOURCE_DIR}/cmake/web_licenses.cmake
    COMMENT "Bundling the script view (CodeMirror) into lns-editor.js"
    VERBATIM)
  add_custom_target(${target}_site ALL
    COMMAND ${CMAKE_COMMAND} -E copy ${files} ${folder}
    DEPENDS ${target} ${files} ${folder}/lns-editor.js VERBATIM)
endfunction()

# Makes `target` the core for Node: a CommonJS module (`output`, the
# WebAssembly inside it) that the Node API (web/lns-node.mjs) loads once.
function(lns_node_core target output)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1 ${LNS_CORE_LINK_OPTIONS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output} SUFFIX .js)
endfunction()

# The npm package in `folder` (build/web/npm, packed as build/web/lns-VERSION.tgz
# by npm pack): the browser's module and its worker and core from `site`, the
# Node API and its core, the TypeScript declarations, README and LICENSE.
function(lns_npm_package target folder site node_core)
  set(web ${PROJECT_SOURCE_DIR}/web)
  set(tarball ${CMAKE_BINARY_DIR}/lns-${PROJECT_VERSION}.tgz)
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/package.json ${web}/lns.js ${web}/lns.d.ts
            ${web}/lns-dialogs.js ${web}/lns-dialogs.d.ts ${web}/lns-worker.js ${web}/lns-session.js
            ${web}/lns-node.mjs ${web}/lns-node.d.ts ${site}/lns-core.mjs ${site}/lns-core.wasm
            ${PROJECT_SOURCE_DIR}/LICENSE ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/README.md ${folder}/README.md
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${node_core}> ${folder}/lns-core-node.cjs
    COMMAND npm pack --silent --pack-destination ${CMAKE_BINARY_DIR} ${folder}
    DEPENDS ${node_core}
    COMMENT "Packing the npm package ${tarball}"
    VERBATIM)
endfunction()
