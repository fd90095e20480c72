# SPDX-License-Identifier: GPL-3.0-or-later
# The English translation is complete: every text of the window's sources
# has its entry, no entry is left unfinished, and none stands for a text the
# sources no longer have. lupdate reads the sources into a scratch copy of
# the file (keeping what it drops, so that a dropped text shows), then
# lrelease compiles the file as the build does and must report no
# unfinished or untranslated entry.
cmake_minimum_required(VERSION 3.25)
set(ts ${SOURCE_DIR}/translations/selvane_en.ts)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY_FILE ${ts} ${WORK_DIR}/selvane_en.ts)

execute_process(
  COMMAND ${LUPDATE} app core calendar -I . -extensions cpp,h -locations none
          -source-language fr_FR -target-language en_GB -ts ${WORK_DIR}/selvane_en.ts
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${out}${err}")
endif()
if(err MATCHES "[Ww]arning|unknown namespace|Cannot")
  message(FATAL_ERROR "lupdate could not read every text:\n${err}")
endif()

file(READ ${WORK_DIR}/selvane_en.ts updated)
set(faults "")
string(REGEX MATCHALL
       "<source>[^<]*</source>[ \n]*<translation type=\"(unfinished|vanished|obsolete)\"[^>]*>"
       entries "${updated}")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "[ \n]+" " " entry "${entry}")
  string(APPEND faults "\n  ${entry}")
endforeach()
if(faults)
  message(FATAL_ERROR
          "translations/selvane_en.ts is behind the sources (run tools/update-translations.sh "
          "and translate):${faults}")
endif()

execute_process(
  COMMAND ${LRELEASE} ${ts} -qm ${WORK_DIR}/selvane_en.qm
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lrelease failed (${status}):\n${out}${err}")
endif()
if(NOT out MATCHES "\\(([0-9]+) finished and 0 unfinished\\)" OR out MATCHES "Ignored")
  message(FATAL_ERROR "lrelease reports untranslated texts:\n${out}${err}")
endif()
message(STATUS "${out}")
