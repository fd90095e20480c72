# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ source file is laid out as .clang-format says; the failure names
# the files to run `clang-format -i` on.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/astro/*.cpp ${SOURCE_DIR}/astro/*.h
     ${SOURCE_DIR}/calendar/*.cpp ${SOURCE_DIR}/calendar/*.h
     ${SOURCE_DIR}/core/*.cpp ${SOURCE_DIR}/core/*.h
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h
     ${SOURCE_DIR}/almanac/*.cpp ${SOURCE_DIR}/almanac/*.h
     ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
     ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h)
set(unformatted "")
foreach(source IN LISTS sources)
  execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run --Werror ${source}
                  WORKING_DIRECTORY ${SOURCE_DIR}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    list(APPEND unformatted ${source})
  endif()
endforeach()
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no source files found under ${SOURCE_DIR}")
endif()
if(unformatted)
  list(JOIN unformatted "\n  " names)
  message(FATAL_ERROR "not laid out as .clang-format says (clang-format -i):\n  ${names}")
endif()
message(STATUS "${count} source files laid out as .clang-format says")
