# For a cross build (Windows, the web): the header-only libraries of the build
# machine.

# CLI11 and nlohmann/json are header-only. Their headers are copied into the
# build tree so that the cross compiler never sees the rest of /usr/include.
set(LNS_HOST_INCLUDE_DIR "/usr/include" CACHE PATH "Where the CLI and nlohmann headers are")
set(LNS_CROSS_INCLUDE_DIR ${CMAKE_BINARY_DIR}/cross-include)
foreach(dir CLI nlohmann)
  if(NOT EXISTS ${LNS_HOST_INCLUDE_DIR}/${dir})
    message(FATAL_ERROR "${LNS_HOST_INCLUDE_DIR}/${dir} is missing (libcli11-dev, nlohmann-json3-dev)")
  endif()
  file(COPY ${LNS_HOST_INCLUDE_DIR}/${dir} DESTINATION ${LNS_CROSS_INCLUDE_DIR})
endforeach()
add_library(lns_cross_headers INTERFACE)
target_include_directories(lns_cross_headers SYSTEM INTERFACE ${LNS_CROSS_INCLUDE_DIR})
add_library(CLI11::CLI11 ALIAS lns_cross_headers)
add_library(nlohmann_json::nlohmann_json ALIAS lns_cross_headers)
