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
    # The emulator opens a path in the sysroot only where the sysroot has that file: the arm64
    # fontconfig, told by the sysroot's configuration to keep its cache in /var/cache/fontconfig
    # (or the user's), would write this machine's cache, and the next native program would
    # scan every font again. Its configuration here is the sysroot's with a cache of its own in
    # the build folder; the other paths in it are the sysroot's, which the emulator finds.
    set(fontconfig_file ${CMAKE_BINARY_DIR}/fontconfig/fonts.conf)
    get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
    if(NOT in_try_compile)
        file(READ ${VIZOZEDA_ARM64_SYSROOT}/etc/fonts/fonts.conf conf)
        string(REGEX REPLACE "<cachedir[^>]*>[^<]*</cachedir>" "" conf "${conf}")
        # A relative include is taken from the configuration's own folder.
        string(REPLACE ">conf.d</include>" ">/etc/fonts/conf.d</include>" conf "${conf}")
        string(REPLACE "</fontconfig>"
            "<cachedir>${CMAKE_BINARY_DIR}/fontconfig/cache</cachedir>\n</fontconfig>"
            conf "${conf}")
        if(NOT conf MATCHES ">/etc/fonts/conf.d</include>" OR NOT conf MATCHES "/cache</cachedir>")
            message(FATAL_ERROR "${VIZOZEDA_ARM64_SYSROOT}/etc/fonts/fonts.conf is not Debian's "
                "fontconfig configuration as known here")
        endif()
        file(CONFIGURE OUTPUT ${fontconfig_file} CONTENT "${conf}" @ONLY)
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VIZOZEDA_QEMU_AARCH64} -L ${VIZOZEDA_ARM64_SYSROOT}
        -E QT_PLUGIN_PATH=${VIZOZEDA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/qt6/plugins
        -E FONTCONFIG_FILE=${fontconfig_file})
endif()
# The Debian package's architecture, and the dpkg database in the sysroot where dpkg-shlibdeps
# finds the arm64 libraries' packages and their shlibs and symbols files
# (packaging/CMakeLists.txt).
set(VIZOZEDA_DEB_ARCHITECTURE arm64)
set(VIZOZEDA_DPKG_ADMINDIR ${VIZOZEDA_ARM64_SYSROOT}/var/lib/dpkg)
