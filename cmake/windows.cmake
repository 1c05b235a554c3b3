# The Windows build: header-only libraries from the build machine, and the
# settings that make lns.exe one self-contained desktop program.

include(cmake/host_headers.cmake)

# Makes `target` a program that needs no DLL beyond Windows' own, with its icon,
# version information and manifest: a desktop program (no console window) when
# `subsystem` is windows, a console one when it is console. The link stamps no
# time into the file: the same sources give the same bytes.
function(lns_windows_program target subsystem)
  enable_language(RC)
  target_sources(${target} PRIVATE src/cli/windows/lns.rc)
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  set_source_files_properties(src/cli/windows/lns.rc PROPERTIES
    OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/src/cli/windows/lns.manifest;${CMAKE_SOURCE_DIR}/src/cli/windows/lns.ico")
  target_compile_definitions(${target} PRIVATE
    LNS_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    LNS_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    LNS_VERSION_PATCH=${PROJECT_VERSION_PATCH}
    $<$<STREQUAL:${subsystem},console>:LNS_CONSOLE_PROGRAM>)
  target_link_options(${target} PRIVATE -m${subsystem} -static -static-libgcc -static-libstdc++
    -Wl,--no-insert-timestamp $<$<CONFIG:Release,MinSizeRel>:-s>)
  target_link_libraries(${target} PRIVATE comctl32 comdlg32 shell32 advapi32)
endfunction()
