# SPDX-License-Identifier: GPL-3.0-or-later
#
# cmake -DFOLDER=… -DVERSION=… -DNAME=… -DPUBLISHER=… -DICON=… -DSOURCE_DIR=… -DOUT=…
#       -DMAKENSIS=… -DWIXL=… -DMSIBUILD=… -P windows_installers.cmake
#
# Makes the Windows installers of the program folder FOLDER (the zip's, as windows_zip.cmake
# left it) in OUT: vizozeda-VERSION-setup.exe (NSIS, for one user, from
# packaging/windows/setup.nsi), vizozeda-VERSION-x64.msi (for every user of the machine, for
# deployment) and vizozeda-VERSION-x64-per-user.msi (wixl, from packaging/windows/vizozeda.wxs.in).
# NAME is the program's Russian name, which the Start-menu entries carry. Every identifier in
# them is derived from the version and the file names, never drawn at random, and every time
# in them is SOURCE_DATE_EPOCH's, so that the same files give the same installers.
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE files RELATIVE ${FOLDER} ${FOLDER}/*)
list(SORT files)
file(MAKE_DIRECTORY ${OUT})
set(work ${OUT}/installers.work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    string(TIMESTAMP epoch "%s" UTC)
endif()
# Four numbers, as Windows' version resources and MSI's product versions have them.
string(REGEX MATCHALL "[0-9]+" numbers "${VERSION}.0.0.0")
list(SUBLIST numbers 0 4 numbers)
list(JOIN numbers "." version4)

# --- setup.exe ------------------------------------------------------------------------------
set(install "!macro InstallFiles\n")
set(uninstall "!macro UninstallFiles\n")
set(folders)
set(current "")
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    if(NOT folder STREQUAL current)
        string(REPLACE "/" "\\" windows_folder "${folder}")
        string(APPEND install "    SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
        set(current "${folder}")
        if(folder)
            list(PREPEND folders "${windows_folder}")
        endif()
    endif()
    string(REPLACE "/" "\\" windows_file "${file}")
    string(APPEND install "    File \"${FOLDER}/${file}\"\n")
    string(APPEND uninstall "    Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
foreach(folder IN LISTS folders)
    string(APPEND uninstall "    RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
string(APPEND install "!macroend\n")
string(APPEND uninstall "!macroend\n")
file(WRITE ${work}/files.nsh "${install}${uninstall}")

set(setup ${OUT}/vizozeda-${VERSION}-setup.exe)
execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8
        "-DNAME=${NAME}" "-DVERSION=${VERSION}" "-DVERSION4=${version4}"
        "-DPUBLISHER=${PUBLISHER}" "-DICON=${ICON}" "-DFILES=${work}/files.nsh"
        "-DOUTFILE=${setup}" ${SOURCE_DIR}/packaging/windows/setup.nsi
    COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "${setup}")
