# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer for one user, setup.exe: Russian pages, no administrator rights, the
# program in the user's own programs folder, a Start-menu entry that starts it in Documents
# (where it saves its pictures), an uninstaller with an entry in the list of programs. /S
# installs and uninstalls silently. Built by cmake/windows_installers.cmake, which defines
# NAME, VERSION, VERSION4 (four numbers), PUBLISHER, ICON, FILES (the include file that lists
# the program's files) and OUTFILE.
Unicode true
# The 64-bit stub: a 32-bit installer on a 64-bit-only system starts, installs nothing and
# exits 0.
Target amd64-unicode
SetCompressor /SOLID lzma
# No build machine's file times in the installer; the installed files are dated when installed.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh

!define APP_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vizozeda"

Name "${NAME}"
OutFile "${OUTFILE}"
# The user's own programs folder (Windows' FOLDERID_UserProgramFiles).
InstallDir "$LOCALAPPDATA\Programs\Vizozeda"
InstallDirRegKey HKCU "${APP_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "${NAME} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vizozeda.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка программы «${NAME}»"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "GPL-3.0-or-later"

!include "${FILES}"

Section
    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"
    # The shortcut starts the program in the folder current when it is made: Documents, where
    # the pictures it saves belong (the program's own folder may not be writable).
    SetOutPath "$DOCUMENTS"
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\vizozeda.exe" "" "$INSTDIR\vizozeda.exe" 0
    WriteRegStr HKCU "${APP_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${APP_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${APP_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${APP_KEY}" "DisplayIcon" "$INSTDIR\vizozeda.exe"
    WriteRegStr HKCU "${APP_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${APP_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${APP_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${APP_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${APP_KEY}" "NoRepair" 1
SectionEnd

Section Uninstall
    Delete "$SMPROGRAMS\${NAME}.lnk"
    !insertmacro UninstallFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    # The user's programs folder, if the install made it and nothing else is in it.
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey HKCU "${APP_KEY}"
SectionEnd
