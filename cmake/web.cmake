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
