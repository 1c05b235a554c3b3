# Cross-compiling lns.exe for 64-bit Windows with mingw-w64 on Linux.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LNS_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LNS_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${LNS_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${LNS_MINGW_PREFIX}-windres)

# Libraries and headers come from the mingw-w64 tree only, never from the
# build machine's /usr/include (its C library headers are glibc's).
set(CMAKE_FIND_ROOT_PATH /usr/${LNS_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
