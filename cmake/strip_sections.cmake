# Run by CPack after it has installed the files to pack: takes the .comment and
# .note sections (the compiler's version strings) out of every ELF file, as
# Debian's own packaging does.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS files)
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND "${CPACK_LNS_STRIP}" --remove-section=.comment --remove-section=.note
      "${file}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "cannot strip ${file}")
    endif()
  endif()
endforeach()
