# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX threads flavour, which
# the C++ standard library's threads and Qt need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VIZOZEDA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VIZOZEDA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VIZOZEDA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VIZOZEDA_MINGW_TRIPLE}-windres)

# Headers, libraries and packages come from the Windows side only: the mingw-w64 root and
# whatever CMAKE_PREFIX_PATH names (the Qt built for Windows); programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VIZOZEDA_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
