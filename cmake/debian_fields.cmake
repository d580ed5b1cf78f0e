# SPDX-License-Identifier: GPL-3.0-or-later
# debian/control and debian/changelog are where the package's description, dependencies,
# maintainer and history are written; every other place that needs them reads them from there.
set(VIZOZEDA_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${VIZOZEDA_DEBIAN_DIR}/control ${VIZOZEDA_DEBIAN_DIR}/changelog)

# vizozeda_debian_field(OUT STANZA FIELD): FIELD of debian/control's source stanza (STANZA
# "Source") or binary one ("Package"), its continuation lines joined with newlines, and in a
# relation field the substitution variables (${shlibs:Depends}...) left out: those dh fills.
function(vizozeda_debian_field out stanza field)
    file(READ ${VIZOZEDA_DEBIAN_DIR}/control control)
    string(REGEX MATCH "(^|\n)${stanza}: [^\n]*(\n[^\n]+)*" paragraph "${control}")
    string(REGEX MATCH "\n${field}:[^\n]*(\n[ \t][^\n]*)*" value "\n${paragraph}")
    string(REGEX REPLACE "^\n${field}:[ \t]*" "" value "${value}")
    if(field MATCHES "Depends$|^Recommends$|^Suggests$")
        string(REGEX REPLACE "\\\$\\{[^}]*\\},?" "" value "${value}")
        string(REGEX REPLACE "[ \t\n]+" " " value "${value}")
        string(STRIP "${value}" value)
        string(REGEX REPLACE ",$" "" value "${value}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The latest entry of debian/changelog: its version and its date as YYYY-MM-DD.
file(STRINGS ${VIZOZEDA_DEBIAN_DIR}/changelog changelog_head LIMIT_COUNT 1)
string(REGEX MATCH "\\(([^)]*)\\)" _ "${changelog_head}")
set(VIZOZEDA_DEBIAN_VERSION ${CMAKE_MATCH_1})
file(STRINGS ${VIZOZEDA_DEBIAN_DIR}/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    message(FATAL_ERROR "debian/changelog: no date in '${trailer}'")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
if(month LESS 10)
    set(month 0${month})
endif()
if(day LESS 10)
    set(day 0${day})
endif()
set(VIZOZEDA_RELEASE_DATE ${year}-${month}-${day})
if(NOT VIZOZEDA_DEBIAN_VERSION STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "debian/changelog's latest version is ${VIZOZEDA_DEBIAN_VERSION}, "
                        "the project's ${PROJECT_VERSION}: add an entry (dch -v)")
endif()
