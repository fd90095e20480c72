# SPDX-License-Identifier: GPL-3.0-or-later
# The floors of the house, read off the include lines: each folder includes
# only its own and the floors below it, the window and the almanac stand side
# by side, and inside the almanac the computing files reach neither the
# command line nor the printing. The failure names each include at fault.
cmake_minimum_required(VERSION 3.25)
set(floors astro calendar core app almanac tools)
set(allowed_astro astro)
set(allowed_calendar astro calendar)
set(allowed_core astro calendar core)
# The window reaches the astronomy only through the calendar and core.
set(allowed_app calendar core app)
set(allowed_almanac astro calendar core almanac)
# The asset generators draw with the window's pictures.
set(allowed_tools astro calendar core app)

# The almanac's command line and printing, which its computing stands under.
set(almanac_upper Almanac Args EclipseOutput Help Ics ManPageMain Numbers Output Sink ZoneArgs main)

set(faults "")
foreach(floor IN LISTS floors)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${floor}/*.cpp ${SOURCE_DIR}/${floor}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include \"[A-Za-z]+/")
    get_filename_component(stem ${source} NAME_WE)
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([A-Za-z]+)/([^\"]*)\".*" "\\1;\\2" parts "${line}")
      list(GET parts 0 target)
      list(GET parts 1 path)
      if(NOT target IN_LIST allowed_${floor})
        list(APPEND faults "${source}: ${line} (${floor} stands below ${target})")
      elseif(floor STREQUAL "almanac" AND target STREQUAL "almanac"
             AND NOT stem IN_LIST almanac_upper)
        get_filename_component(included ${path} NAME_WE)
        if(included IN_LIST almanac_upper)
          list(APPEND faults "${source}: ${line} (computing includes the command line or printing)")
        endif()
      elseif(source MATCHES "^app/pictures/" AND target STREQUAL "app"
             AND NOT path MATCHES "^pictures/")
        list(APPEND faults "${source}: ${line} (the pictures stand below the window)")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes that run up a floor:\n  ${text}")
endif()
message(STATUS "every include runs down a floor or stays on its own")
