# SPDX-License-Identifier: GPL-3.0-or-later
#
# cmake -DPROGRAM=… -DPLUGINS=… -DDLL_DIRS=… -DOBJDUMP=… -DSTRIP=… -DPYTHON3=… -DFOLDER=…
#       -P windows_zip.cmake
#
# Puts the Windows program into FOLDER with every DLL it and its Qt plugins import, except
# Windows' own, strips them all and packs FOLDER into FOLDER.zip (the same bytes from the same
# files: cmake/deterministic_zip.py). Fails when a file imports a DLL that is neither Windows'
# own nor found in DLL_DIRS (separated by ":").
cmake_minimum_required(VERSION 3.25)

# The system DLLs Windows itself has (and Wine provides), upper case.
set(windows_dlls
    ADVAPI32.DLL AUTHZ.DLL COMCTL32.DLL COMDLG32.DLL CRYPT32.DLL D3D11.DLL D3D12.DLL D3D9.DLL
    DWMAPI.DLL DWRITE.DLL DXGI.DLL GDI32.DLL IMM32.DLL KERNEL32.DLL MPR.DLL MSVCRT.DLL
    NETAPI32.DLL NTDLL.DLL OLE32.DLL OLEAUT32.DLL OPENGL32.DLL SETUPAPI.DLL SHCORE.DLL
    SHELL32.DLL SHLWAPI.DLL USER32.DLL USERENV.DLL UXTHEME.DLL VERSION.DLL WINMM.DLL
    WINSPOOL.DRV WS2_32.DLL WTSAPI32.DLL)

string(REPLACE ":" ";" search_dirs "${DLL_DIRS}")

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${PROGRAM} DESTINATION ${FOLDER})
set(pending ${FOLDER}/vizozeda.exe)
foreach(plugin IN LISTS PLUGINS)
    # platforms/qwindows.dll and the style in styles/: Qt looks beside the program.
    get_filename_component(kind_dir ${plugin} DIRECTORY)
    get_filename_component(kind ${kind_dir} NAME)
    file(COPY ${plugin} DESTINATION ${FOLDER}/${kind})
    get_filename_component(name ${plugin} NAME)
    list(APPEND pending ${FOLDER}/${kind}/${name})
endforeach()

set(shipped)
while(pending)
    list(POP_FRONT pending file)
    execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    foreach(line IN LISTS imports)
        string(REGEX REPLACE "DLL Name: " "" dll "${line}")
        string(STRIP "${dll}" dll)
        string(TOUPPER "${dll}" key)
        if(key IN_LIST windows_dlls OR key MATCHES "^API-MS-WIN-" OR key IN_LIST shipped)
            continue()
        endif()
        set(found "")
        foreach(dir IN LISTS search_dirs)
            if(EXISTS ${dir}/${dll})
                set(found ${dir}/${dll})
                break()
            endif()
        endforeach()
        if(NOT found)
            get_filename_component(importer ${file} NAME)
            message(FATAL_ERROR "${importer} imports ${dll}, which is neither Windows' own "
                                "nor found in: ${search_dirs}")
        endif()
        file(COPY ${found} DESTINATION ${FOLDER})
        list(APPEND shipped ${key})
        list(APPEND pending ${FOLDER}/${dll})
    endforeach()
endwhile()

# strip writes a new PE time stamp (and so checksum) into every file it touches: the time
# SOURCE_DATE_EPOCH gives where it is set (scripts/build-windows.sh sets it), else now.
file(GLOB_RECURSE binaries ${FOLDER}/*.exe ${FOLDER}/*.dll)
foreach(binary IN LISTS binaries)
    execute_process(COMMAND ${STRIP} --strip-unneeded ${binary} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Entries in name order, dated SOURCE_DATE_EPOCH, with fixed modes and no owner.
execute_process(COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/deterministic_zip.py
    ${FOLDER}.zip ${FOLDER} COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE contents RELATIVE ${FOLDER} ${FOLDER}/*)
list(SORT contents)
list(JOIN contents "\n  " listing)
message(STATUS "${FOLDER}.zip:\n  ${listing}")
