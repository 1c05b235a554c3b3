# Tables written at build time from the build machine's C library by small
# programs built for the build machine itself:
#   LNS_CODE_PAGE_TABLES  the code pages of every build, from iconv
#                         (src/base/code_page_tables_gen.cpp), by iconv's names: the code
#                         pages of the table of names in src/base/codec.cpp;
#   LNS_SYSTEM_REASONS    the reasons of system errors, for the web build
#                         (src/base/system_reasons_gen.cpp).
set(LNS_TABLE_CODE_PAGES CP932 CP1252 CP1250 CP1251 CP1253 CP1254 CP1256 CP1257 CP874)

# Writes `output` with the generator `name` run with `args`.
function(lns_build_machine_table name output)
  set(source ${PROJECT_SOURCE_DIR}/src/base/${name}.cpp)
  if(CMAKE_CROSSCOMPILING)
    find_program(LNS_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
    set(generator ${CMAKE_BINARY_DIR}/${name})
    add_custom_command(OUTPUT ${generator}
      COMMAND ${LNS_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -o ${generator} ${source}
      DEPENDS ${source}
      COMMENT "Building ${name} for the build machine")
  else()
    if(NOT TARGET ${name})
      add_executable(${name} ${source})
    endif()
    set(generator $<TARGET_FILE:${name}>)
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${generator} ${output} ${ARGN}
    DEPENDS ${generator}
    COMMENT "Writing ${output}"
    VERBATIM)
endfunction()

set(LNS_CODE_PAGE_TABLES ${CMAKE_BINARY_DIR}/generated/code_page_tables.inc)
lns_build_machine_table(code_page_tables_gen ${LNS_CODE_PAGE_TABLES} ${LNS_TABLE_CODE_PAGES})
if(EMSCRIPTEN)
  set(LNS_SYSTEM_REASONS ${CMAKE_BINARY_DIR}/generated/system_reasons.inc)
  lns_build_machine_table(system_reasons_gen ${LNS_SYSTEM_REASONS})
endif()
