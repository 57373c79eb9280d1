cmake_minimum_required(VERSION 3.25)
# Runs a bench script on a host that cannot watch the sound device (Windows: the module's
# own DirectSound plays), without its `sounds` queries and their answers
# (tests/windows/unwatched_sounds.cmake). The rest is run and compared by RUNNER, as on
# Linux, with the same variables.
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(name ${SCRIPT} NAME_WE)

include(${CMAKE_CURRENT_LIST_DIR}/unwatched_sounds.cmake)
file(READ ${SCRIPT} script_text)
unwatched_script("${script_text}" script_text)
file(READ ${EXPECTED} expected_text)
unwatched_expected("${expected_text}" expected_text)

set(SCRIPT ${WORK_DIR}/${name}.unwatched.script)
set(EXPECTED ${WORK_DIR}/${name}.unwatched.expected)
file(WRITE ${SCRIPT} "${script_text}")
file(WRITE ${EXPECTED} "${expected_text}")
include(${RUNNER})
