cmake_minimum_required(VERSION 3.25)
# Runs a bench script on HOST (tests/windows/caller_state_host.cpp) twice: as Windows
# starts a process (53-bit x87 precision, the "C" locale), whose answers must agree with
# EXPECTED through COMPARE; then after the caller set 24-bit precision and a French
# locale, whose answers must be the very same bytes. `sounds` queries are left out as on
# every Windows bench run (DirectSound's plays cannot be watched). "@FIXTURE@" and a first
# "# exit N" line of EXPECTED are taken as tests/run_bench_script.cmake takes them.
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(name ${SCRIPT} NAME_WE)

include(${CMAKE_CURRENT_LIST_DIR}/unwatched_sounds.cmake)
file(READ ${SCRIPT} script_text)
unwatched_script("${script_text}" script_text)
string(REPLACE "@FIXTURE@" "${FIXTURE}" script_text "${script_text}")
file(READ ${EXPECTED} expected_text)
set(expected_status 0)
if(expected_text MATCHES "^# exit ([0-9]+)\n")
  set(expected_status ${CMAKE_MATCH_1})
  string(REGEX REPLACE "^# exit [0-9]+\n" "" expected_text "${expected_text}")
endif()
unwatched_expected("${expected_text}" expected_text)
set(prepared ${WORK_DIR}/${name}.script)
set(expected ${WORK_DIR}/${name}.expected)
file(WRITE ${prepared} "${script_text}")
file(WRITE ${expected} "${expected_text}")

set(reference ${WORK_DIR}/${name}.53-bit.C.actual)
set(changed ${WORK_DIR}/${name}.24-bit.French.actual)
execute_process(COMMAND ${HOST} 53 C ${prepared}
  OUTPUT_FILE ${reference} ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL expected_status)
  message(FATAL_ERROR "${HOST} 53 C ${prepared} exited with ${status}, expected ${expected_status}\n${errors}")
endif()
execute_process(COMMAND ${COMPARE} ${expected} ${reference}
  OUTPUT_VARIABLE report ERROR_VARIABLE compare_errors RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "at 53 bits in the C locale, the output of ${SCRIPT} differs from "
    "${EXPECTED}\n${report}${compare_errors}")
endif()

execute_process(COMMAND ${HOST} 24 French ${prepared}
  OUTPUT_FILE ${changed} ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL expected_status)
  message(FATAL_ERROR "${HOST} 24 French ${prepared} exited with ${status}, expected ${expected_status}\n${errors}")
endif()
file(STRINGS ${reference} reference_lines)
file(STRINGS ${changed} changed_lines)
list(LENGTH reference_lines reference_count)
list(LENGTH changed_lines changed_count)
if(NOT reference_count EQUAL changed_count)
  message(FATAL_ERROR "at 24 bits in a French locale ${SCRIPT} gave ${changed_count} lines, "
    "${reference_count} at 53 bits in the C locale (${changed}, ${reference})")
endif()
math(EXPR last "${reference_count} - 1")
foreach(k RANGE ${last})
  list(GET reference_lines ${k} a)
  list(GET changed_lines ${k} b)
  if(NOT a STREQUAL b)
    math(EXPR line "${k} + 1")
    message(FATAL_ERROR "answer ${line} of ${SCRIPT} differs at 24 bits in a French locale:\n"
      "  53 bits, C:      ${a}\n  24 bits, French: ${b}")
  endif()
endforeach()
