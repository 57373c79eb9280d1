cmake_minimum_required(VERSION 3.25)
# Runs a bench script on a host that cannot watch the sound device (Windows: the module's
# own DirectSound plays): its `sounds` queries become comments, so that every other line
# keeps its number, and their answers leave the expected output. The rest is run and
# compared by RUNNER, as on Linux, with the same variables.
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(name ${SCRIPT} NAME_WE)

# A line break before and after every line, so that each line can be matched whole.
function(without_lines text pattern replacement out)
  string(REPLACE "\n" "\n\n" text "\n${text}\n")
  string(REGEX REPLACE "\n${pattern}\n" "\n${replacement}\n" text "${text}")
  string(REPLACE "\n\n" "\n" text "${text}")
  string(REGEX REPLACE "^\n(.*)\n$" "\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${SCRIPT} script_text)
without_lines("${script_text}" "[ \t]*sounds[ \t]*(#[^\n]*)?"
              "# sounds: not watched on this platform" script_text)
file(READ ${EXPECTED} expected_text)
# An answer is removed whole, line break and all: a mark takes its place, then goes.
set(dropped "@ORVEX_DROPPED_LINE@")
without_lines("${expected_text}" "{\"sounds\":[^\n]*" "${dropped}" expected_text)
string(REGEX REPLACE "${dropped}(\n|$)" "" expected_text "${expected_text}")

set(SCRIPT ${WORK_DIR}/${name}.unwatched.script)
set(EXPECTED ${WORK_DIR}/${name}.unwatched.expected)
file(WRITE ${SCRIPT} "${script_text}")
file(WRITE ${EXPECTED} "${expected_text}")
include(${RUNNER})
