# SPDX-License-Identifier: GPL-3.0-or-later
#
# cmake -DFOLDER=… -DVERSION=… -DNAME=… -DPUBLISHER=… -DICON=… -DSOURCE_DIR=… -DOUT=…
#       -DMAKENSIS=… -DWIXL=… -DMSIBUILD=… -DPYTHON3=… -P windows_installers.cmake
#
# Makes the Windows installers of the program folder FOLDER (the zip's, as windows_zip.cmake
# left it) in OUT: vizozeda-VERSION-setup.exe (NSIS, for one user, from
# packaging/windows/setup.nsi), vizozeda-VERSION-x64.msi (for every user of the machine, for
# deployment) and vizozeda-VERSION-x64-per-user.msi (wixl, from packaging/windows/vizozeda.wxs.in).
# NAME is the program's Russian name, which the Start-menu entries carry. Every identifier in
# them is derived from the version and the file names, never drawn at random, and every time
# in them is SOURCE_DATE_EPOCH's, so that the same files give the same installers. KINDS, where
# given, makes only some of them: setup, perMachine, perUser.
cmake_minimum_required(VERSION 3.25)
if(NOT KINDS)
    set(KINDS setup perMachine perUser)
endif()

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
# The files are dated SOURCE_DATE_EPOCH in the MSIs' cabinets (and in UTC: gcab writes DOS
# times, which are local).
list(TRANSFORM files PREPEND ${FOLDER}/ OUTPUT_VARIABLE paths)
execute_process(COMMAND touch -h -d @${epoch} ${paths} COMMAND_ERROR_IS_FATAL ANY)

# --- setup.exe ------------------------------------------------------------------------------
if(setup IN_LIST KINDS)
    set(install "!macro InstallFiles\n")
    set(uninstall "!macro UninstallFiles\n")
    set(folders)
    set(current "none yet")
    foreach(file IN LISTS files)
        get_filename_component(folder "${file}" DIRECTORY)
        if(NOT folder STREQUAL current)
            string(REPLACE "/" "\\" windows_folder "\\${folder}")
            if(NOT folder)
                set(windows_folder "")
            endif()
            string(APPEND install "    SetOutPath \"$INSTDIR${windows_folder}\"\n")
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
        string(APPEND uninstall "    RMDir \"$INSTDIR${folder}\"\n")
    endforeach()
    string(APPEND install "!macroend\n")
    string(APPEND uninstall "!macroend\n")
    file(WRITE ${work}/files.nsh "${install}${uninstall}")

    set(setup ${OUT}/vizozeda-${VERSION}-setup.exe)
    # makensis reads its arguments in the locale's character set: the Russian name needs UTF-8.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${MAKENSIS} -V2 -INPUTCHARSET UTF8
            "-DNAME=${NAME}" "-DVERSION=${VERSION}" "-DVERSION4=${version4}"
            "-DPUBLISHER=${PUBLISHER}" "-DICON=${ICON}" "-DFILES=${work}/files.nsh"
            "-DOUTFILE=${setup}" ${SOURCE_DIR}/packaging/windows/setup.nsi
        COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "${setup}")
endif()

# --- the MSIs -------------------------------------------------------------------------------
# One namespace for every code: the codes of one version, scope and file are always the same.
set(namespace 3c3e6c0e-8f57-4f0e-9a0e-56697a6f7a64)
macro(code out name)
    string(UUID ${out} NAMESPACE ${namespace} NAME "${name}" TYPE SHA1 UPPER)
    set(${out} "{${${out}}}")
endmacro()

file(WRITE ${work}/_ForceCodepage.idt "\n\n1251\t_ForceCodepage\n")
# wixl takes relative paths only: from OUT, where it runs.
file(RELATIVE_PATH relative_folder ${OUT} ${FOLDER})
file(RELATIVE_PATH ICON_PATH ${OUT} ${ICON})
foreach(scope perMachine perUser)
    if(NOT scope IN_LIST KINDS)
        continue()
    endif()
    # The folders and a component for each file, the program's with the Start-menu entry,
    # which starts it in Documents, where the pictures it saves belong.
    set(tree "")
    set(refs "")
    set(indent "      ")
    if(scope STREQUAL perMachine)
        string(APPEND tree "${indent}<Directory Id=\"ProgramFiles64Folder\">\n")
        set(closing "${indent}</Directory>\n")
    else()
        string(APPEND tree "${indent}<Directory Id=\"LocalAppDataFolder\">\n"
            "${indent}  <Directory Id=\"UserPrograms\" Name=\"Programs\">\n")
        set(closing "${indent}  </Directory>\n${indent}</Directory>\n")
    endif()
    string(APPEND tree "${indent}  <Directory Id=\"INSTALLDIR\" Name=\"Vizozeda\">\n")
    set(open_folder "")
    set(index 0)
    foreach(file IN LISTS files)
        get_filename_component(folder "${file}" DIRECTORY)
        get_filename_component(name "${file}" NAME)
        if(NOT folder STREQUAL open_folder)
            if(open_folder)
                string(APPEND tree "${indent}    </Directory>\n")
            endif()
            if(folder)
                string(APPEND tree "${indent}    <Directory Id=\"folder_${folder}\" Name=\"${folder}\">\n")
            endif()
            set(open_folder "${folder}")
        endif()
        math(EXPR index "${index} + 1")
        code(guid "${scope} component ${file}")
        string(APPEND tree "${indent}      <Component Id=\"file${index}\" Guid=\"${guid}\" Win64=\"yes\">\n"
            "${indent}        <File Id=\"file${index}\" Source=\"${relative_folder}/${file}\" KeyPath=\"yes\"/>\n")
        if(file STREQUAL "vizozeda.exe")
            string(APPEND tree "${indent}        <Shortcut Id=\"StartMenu\" Directory=\"ProgramMenuFolder\" "
                "Name=\"Vizozeda\" WorkingDirectory=\"PersonalFolder\" Advertise=\"no\" "
                "Target=\"[INSTALLDIR]vizozeda.exe\" Icon=\"vizozeda.ico\"/>\n")

        endif()
        string(APPEND tree "${indent}      </Component>\n")
        string(APPEND refs "      <ComponentRef Id=\"file${index}\"/>\n")
    endforeach()
    if(open_folder)
        string(APPEND tree "${indent}    </Directory>\n")
    endif()
    string(APPEND tree "${indent}  </Directory>\n${closing}")

    set(SCOPE ${scope})
    set(VERSION4 ${version4})
    set(DIRECTORIES "${tree}")
    set(COMPONENT_REFS "${refs}")
    code(PRODUCT_CODE "${scope} product ${VERSION}")
    code(PACKAGE_CODE "${scope} package ${VERSION}")
    code(UPGRADE_CODE "${scope} upgrade")
    configure_file(${SOURCE_DIR}/packaging/windows/vizozeda.wxs.in ${work}/${scope}.wxs @ONLY)
    if(scope STREQUAL perMachine)
        set(msi ${OUT}/vizozeda-${VERSION}-x64.msi)
    else()
        set(msi ${OUT}/vizozeda-${VERSION}-x64-per-user.msi)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
            ${WIXL} -a x64 -o ${msi} ${work}/${scope}.wxs
        WORKING_DIRECTORY ${OUT} COMMAND_ERROR_IS_FATAL ANY)
    # The Russian names, which wixl empties, set in the database itself, in the Cyrillic code
    # page Windows Installer knows.
    execute_process(COMMAND ${MSIBUILD} ${msi} -i ${work}/_ForceCodepage.idt
            -q "UPDATE Property SET Value='${NAME}' WHERE Property='ProductName'"
            -q "UPDATE Shortcut SET Name='${NAME}' WHERE Shortcut='StartMenu'"
            -s "${NAME}" "${PUBLISHER}" "x64;1049" "${PACKAGE_CODE}"
        COMMAND_ERROR_IS_FATAL ANY)
    # wixl draws the package code at random (set above) and dates the package now.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
            ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/msi_summary.py ${msi}
        COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "${msi}")
endforeach()
