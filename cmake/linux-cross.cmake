# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's cross compiler for one Linux architecture, named by its GNU triplet:
#   -DCMAKE_TOOLCHAIN_FILE=cmake/linux-cross.cmake -DVIZOZEDA_TRIPLET=aarch64-linux-gnu
# The programs are linked statically, so that qemu-user runs them on the build machine
# without the target's shared libraries.
set(CMAKE_SYSTEM_NAME Linux)
if(NOT VIZOZEDA_TRIPLET)
    message(FATAL_ERROR "VIZOZEDA_TRIPLET is not set: the GNU triplet of the target, as in "
        "aarch64-linux-gnu")
endif()
# The toolchain file is read again for every check that compiles a test program.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VIZOZEDA_TRIPLET)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${VIZOZEDA_TRIPLET}")

set(CMAKE_C_COMPILER ${VIZOZEDA_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VIZOZEDA_TRIPLET}-g++)
# Debian's cross libc and libstdc++ live under /usr/<triplet>.
set(CMAKE_FIND_ROOT_PATH /usr/${VIZOZEDA_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
