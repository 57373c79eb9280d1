cmake_minimum_required(VERSION 3.25)
# Runs one bench script and compares its standard output with the expected lines through
# COMPARE (numbers by value, see tests/tools/bench_compare.h).
# A script may name the fixture module as "@FIXTURE@"; the expected file may carry an
# exit status on a first line of the form "# exit N" (default 0).
file(MAKE_DIRECTORY ${WORK_DIR})
file(READ ${SCRIPT} script_text)
string(REPLACE "@FIXTURE@" "${FIXTURE}" script_text "${script_text}")
get_filename_component(name ${SCRIPT} NAME_WE)
set(prepared ${WORK_DIR}/${name}.prepared.script)
file(WRITE ${prepared} "${script_text}")
set(actual ${WORK_DIR}/${name}.actual)
execute_process(COMMAND ${PANEL} script ${prepared}
  OUTPUT_FILE ${actual} ERROR_VARIABLE errors RESULT_VARIABLE status)
file(READ ${EXPECTED} expected_text)
set(expected_status 0)
set(numbering "")
if(expected_text MATCHES "^# exit ([0-9]+)\n")
  set(expected_status ${CMAKE_MATCH_1})
  string(REGEX REPLACE "^# exit [0-9]+\n" "" expected_text "${expected_text}")
  set(numbering "(lines count from the one after \"# exit ${expected_status}\")\n")
endif()
set(expected ${WORK_DIR}/${name}.expected)
file(WRITE ${expected} "${expected_text}")
execute_process(COMMAND ${COMPARE} ${expected} ${actual}
  OUTPUT_VARIABLE report ERROR_VARIABLE compare_errors RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "output of ${SCRIPT} differs from ${EXPECTED}\n"
    "${numbering}${report}${compare_errors}"
    "the whole output is in ${actual}\n--- stderr\n${errors}")
endif()
if(NOT status EQUAL expected_status)
  message(FATAL_ERROR "${SCRIPT} exited with ${status}, expected ${expected_status}\n${errors}")
endif()
