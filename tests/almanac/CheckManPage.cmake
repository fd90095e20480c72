# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the manual page with man's warnings on, as lintian does, and fails
# on any warning or on a missing section.
find_program(MAN man)
if(NOT MAN)
  message(STATUS "man is not installed; manual page not rendered")
  return()
endif()
execute_process(COMMAND ${MAN} --warnings -E UTF-8 -l -Tutf8 -Z ${PAGE}
                OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "man ${PAGE}: status ${rc}: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 ${MAN} -l ${PAGE}
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
foreach(section NAME SYNOPSIS DESCRIPTION OPTIONS COLUMNS "TIME ZONES" FILES "EXIT STATUS" EXAMPLES)
  string(FIND "${out}" "${section}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page has no ${section}")
  endif()
endforeach()
