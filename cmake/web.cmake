# The web build: lns compiled to WebAssembly with Emscripten, the header-only
# libraries from the build machine. Needs NODE_PATH=/usr/share/nodejs (Debian's
# emcc finds its JavaScript helpers there; the preset sets it).

include(cmake/host_headers.cmake)
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# Makes `target` one JavaScript file (the WebAssembly inside it) that Node runs
# as a command: the real file system and standard streams (NODERAWFS), the
# arguments of the Node process, and its exit status.
function(lns_node_program target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1 -sNODERAWFS=1
    -sEXIT_RUNTIME=1)
endfunction()

# Makes `target` an ES module `output`.mjs for a Web Worker, its WebAssembly in
# `output`.wasm beside it (fetched from the same place), exporting the lns_*
# functions of web_session.cpp; copies web/ beside it, so that the folder
# holds the whole site.
function(lns_worker_module target output)
  set(exports _malloc,_free,_lns_start,_lns_step,_lns_answer,_lns_stop,_lns_check)
  target_link_options(${target} PRIVATE -sENVIRONMENT=worker -sMODULARIZE=1 -sEXPORT_ES6=1
    -sEXPORT_NAME=createLnsCore -sEXPORTED_FUNCTIONS=${exports}
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString -sINCOMING_MODULE_JS_API=[]
    -sFILESYSTEM=0)
  get_filename_component(folder ${CMAKE_BINARY_DIR}/${output} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output} SUFFIX .mjs)
  add_custom_target(${target}_site ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/web ${folder}
    COMMAND ${CMAKE_COMMAND} -E remove ${folder}/lns.mjs
    DEPENDS ${target} VERBATIM)
endfunction()
