# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the manual page with man's warnings on, as lintian does, and fails
# on any warning or on a missing section. Without man it says so in the line
# that the test's SKIP_REGULAR_EXPRESSION looks for, and the test is skipped.
find_program(MAN man)
if(NOT MAN)
  message(STATUS "man-page check skipped: man is not installed")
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
