# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's own parts, included by the top-level CMakeLists.txt after the program's
# targets: the zip the program ships in, and for the tests of a cross build the Wine they run
# under.

# Where the DLLs come from: Qt's beside Qt6Core.dll, the compiler's runtime (libstdc++, libgcc,
# winpthread) in its library folders.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(VIZOZEDA_QT_BIN ${qt_core_dll} DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-search-dirs
    OUTPUT_VARIABLE search_output COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "libraries: =([^\n]*)" _ "${search_output}")
set(VIZOZEDA_DLL_DIRS "${VIZOZEDA_QT_BIN}:${CMAKE_MATCH_1}") # separated by ":"

# build/windows/vizozeda-<version>-windows-x86_64.zip: one folder with the program, the DLLs it
# needs and the plugins Qt loads (the windows platform and the native style: the Vista style
# until Qt 6.6, the modern Windows styles plugin, Vista's and 11's, from 6.7).
if(TARGET Qt6::QModernWindowsStylePlugin)
    set(style_plugin Qt6::QModernWindowsStylePlugin)
else()
    set(style_plugin Qt6::QWindowsVistaStylePlugin)
endif()
# Debian's python3, with the modules scripts/setup.sh installs, not another one on PATH.
set(VIZOZEDA_PYTHON3 /usr/bin/python3)
add_custom_target(windows_zip
    COMMAND ${CMAKE_COMMAND}
        -DPROGRAM=$<TARGET_FILE:vizozeda>
        "-DPLUGINS=$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>;$<TARGET_FILE:${style_plugin}>"
        -DDLL_DIRS=${VIZOZEDA_DLL_DIRS} -DOBJDUMP=${CMAKE_OBJDUMP} -DSTRIP=${CMAKE_STRIP}
        -DPYTHON3=${VIZOZEDA_PYTHON3}
        -DFOLDER=${PROJECT_BINARY_DIR}/vizozeda-${PROJECT_VERSION}-windows-x86_64
        -P ${PROJECT_SOURCE_DIR}/cmake/windows_zip.cmake
    DEPENDS vizozeda
    VERBATIM)

# The installers of that folder: setup.exe for one user, an MSI for the machine and one for one
# user (cmake/windows_installers.cmake), beside the zip. The Start-menu entries carry the
# program's Russian name, the menu entry's.
find_program(MAKENSIS_EXECUTABLE makensis NO_CMAKE_FIND_ROOT_PATH)
find_program(WIXL_EXECUTABLE wixl NO_CMAKE_FIND_ROOT_PATH)
find_program(MSIBUILD_EXECUTABLE msibuild NO_CMAKE_FIND_ROOT_PATH)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/org.vizozeda.Vizozeda.desktop name_line
     ENCODING UTF-8 REGEX "^Name\\[ru\\]=")
string(REGEX REPLACE "^Name\\[ru\\]=" "" VIZOZEDA_NAME_RU "${name_line}")
add_custom_target(windows_installers
    COMMAND ${CMAKE_COMMAND}
        -DFOLDER=${PROJECT_BINARY_DIR}/vizozeda-${PROJECT_VERSION}-windows-x86_64
        -DVERSION=${PROJECT_VERSION} "-DNAME=${VIZOZEDA_NAME_RU}" "-DPUBLISHER=${VIZOZEDA_NAME}"
        -DICON=${VIZOZEDA_ICO} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUT=${PROJECT_BINARY_DIR}
        -DMAKENSIS=${MAKENSIS_EXECUTABLE} -DWIXL=${WIXL_EXECUTABLE}
        -DMSIBUILD=${MSIBUILD_EXECUTABLE} -DPYTHON3=${VIZOZEDA_PYTHON3}
        -P ${PROJECT_SOURCE_DIR}/cmake/windows_installers.cmake
    VERBATIM)
add_dependencies(windows_installers windows_zip)
if(BUILD_TESTING)
    # A later version of the per-user MSI, which the tests install over this one.
    add_custom_target(windows_later_msi
        COMMAND ${CMAKE_COMMAND}
            -DFOLDER=${PROJECT_BINARY_DIR}/vizozeda-${PROJECT_VERSION}-windows-x86_64
            -DVERSION=${PROJECT_VERSION}.1 "-DNAME=${VIZOZEDA_NAME_RU}" "-DPUBLISHER=${VIZOZEDA_NAME}"
            -DICON=${VIZOZEDA_ICO} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DOUT=${PROJECT_BINARY_DIR}/later -DKINDS=perUser -DWIXL=${WIXL_EXECUTABLE}
            -DMSIBUILD=${MSIBUILD_EXECUTABLE} -DPYTHON3=${VIZOZEDA_PYTHON3}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows_installers.cmake
        VERBATIM)
    add_dependencies(windows_later_msi windows_installers)
endif()

if(BUILD_TESTING AND CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    # The tests run under Wine, with Qt's DLLs and the compiler's runtime on its path, in a Wine
    # prefix of the build's own. GoogleTest's tests are listed when CTest starts, not while
    # building, so that no build step needs Wine.
    find_program(WINE_EXECUTABLE wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    # Qt's offscreen platform on Windows reads the fonts of one folder: Debian's Liberation and
    # DejaVu faces, the ones fontconfig gives the Linux tests, linked into one.
    set(test_fonts ${PROJECT_BINARY_DIR}/test-fonts)
    file(REMOVE_RECURSE ${test_fonts})
    file(MAKE_DIRECTORY ${test_fonts})
    file(GLOB font_files /usr/share/fonts/truetype/liberation/*.ttf
         /usr/share/fonts/truetype/dejavu/*.ttf)
    foreach(font IN LISTS font_files)
        get_filename_component(name ${font} NAME)
        file(CREATE_LINK ${font} ${test_fonts}/${name} SYMBOLIC)
    endforeach()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/windows/wine_run.sh
        ${PROJECT_BINARY_DIR}/wine ${VIZOZEDA_DLL_DIRS} ${test_fonts})
    set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
    # Wine needs an X display even for programs that draw offscreen: every test folder adds its
    # own label to this one.
    set_property(DIRECTORY PROPERTY LABELS desktop)
endif()
