# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for Debian arm64 against a folder of Debian's own arm64 packages (a sysroot,
# made by scripts/test-arm64.sh), with this machine's Qt tools (moc, uic, rcc), which must be
# the same Qt version. The tests run under qemu-user.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#         -DVIZOZEDA_ARM64_SYSROOT=DIR -DVIZOZEDA_QEMU_AARCH64=PATH/qemu-aarch64 ...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(VIZOZEDA_ARM64_SYSROOT "" CACHE PATH "Folder with Debian's arm64 packages unpacked")
set(VIZOZEDA_QEMU_AARCH64 "" CACHE FILEPATH "qemu-user's static aarch64 emulator")
# try_compile projects see the toolchain file again, without the cache: hand both down.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VIZOZEDA_ARM64_SYSROOT VIZOZEDA_QEMU_AARCH64)
if(NOT IS_DIRECTORY "${VIZOZEDA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
    message(FATAL_ERROR "VIZOZEDA_ARM64_SYSROOT (${VIZOZEDA_ARM64_SYSROOT}) is not an arm64 "
        "sysroot; scripts/test-arm64.sh makes one")
endif()

set(CMAKE_SYSROOT ${VIZOZEDA_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${VIZOZEDA_ARM64_SYSROOT})
# Programs of this machine (the test scripts' tools, rsvg-convert, gzip), libraries and headers
# of the sysroot.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# The libraries' own dependencies (Qt's on ICU, X11, GL) are found in the sysroot, where no
# ld.so.conf points.
set(link_dirs "-Wl,-rpath-link,${VIZOZEDA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu"
    "-Wl,-rpath-link,${VIZOZEDA_ARM64_SYSROOT}/lib/aarch64-linux-gnu")
string(JOIN " " link_dirs ${link_dirs})
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_dirs}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_dirs}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link_dirs}")

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${VIZOZEDA_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    "${VIZOZEDA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${VIZOZEDA_ARM64_SYSROOT}/usr/share/pkgconfig")

# Tests, and the scripts that start the program (VIZOZEDA_EMULATOR), run arm64 programs through
# qemu-user: the sysroot's dynamic loader and libraries by -L, Qt's plugins from the sysroot.
if(VIZOZEDA_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VIZOZEDA_QEMU_AARCH64} -L ${VIZOZEDA_ARM64_SYSROOT}
        -E QT_PLUGIN_PATH=${VIZOZEDA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/qt6/plugins)
endif()
# The Debian package's architecture, and the dpkg database in the sysroot where dpkg-shlibdeps
# finds the arm64 libraries' packages and their shlibs and symbols files
# (packaging/CMakeLists.txt).
set(VIZOZEDA_DEB_ARCHITECTURE arm64)
set(VIZOZEDA_DPKG_ADMINDIR ${VIZOZEDA_ARM64_SYSROOT}/var/lib/dpkg)
