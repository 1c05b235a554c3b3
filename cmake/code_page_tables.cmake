# The code page tables of the web build, written at build time from the build
# machine's iconv by a program built for the build machine itself
# (src/base/code_page_tables_gen.cpp). Each code page by its names, the first
# one iconv's.
set(LNS_TABLE_CODE_PAGES "CP932,WINDOWS-31J,MS932" "CP1252,WINDOWS-1252")
set(LNS_CODE_PAGE_TABLES ${CMAKE_BINARY_DIR}/generated/code_page_tables.inc)
set(generator_source ${PROJECT_SOURCE_DIR}/src/base/code_page_tables_gen.cpp)
if(CMAKE_CROSSCOMPILING)
  find_program(LNS_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  set(generator ${CMAKE_BINARY_DIR}/code_page_tables_gen)
  add_custom_command(OUTPUT ${generator}
    COMMAND ${LNS_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -o ${generator} ${generator_source}
    DEPENDS ${generator_source}
    COMMENT "Building the code page table generator for the build machine")
else()
  add_executable(code_page_tables_gen ${generator_source})
  set(generator $<TARGET_FILE:code_page_tables_gen>)
endif()
add_custom_command(OUTPUT ${LNS_CODE_PAGE_TABLES}
  COMMAND ${generator} ${LNS_CODE_PAGE_TABLES} ${LNS_TABLE_CODE_PAGES}
  DEPENDS ${generator}
  COMMENT "Writing the code page tables from iconv"
  VERBATIM)
