# What a Windows bench run leaves out, as it cannot watch the sound device (the module's own
# DirectSound plays): a script's `sounds` queries become comments, so that every other line
# keeps its number, and their answers leave the expected output.

# A line break before and after every line, so that each line can be matched whole.
function(without_lines text pattern replacement out)
  string(REPLACE "\n" "\n\n" text "\n${text}\n")
  string(REGEX REPLACE "\n${pattern}\n" "\n${replacement}\n" text "${text}")
  string(REPLACE "\n\n" "\n" text "${text}")
  string(REGEX REPLACE "^\n(.*)\n$" "\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(unwatched_script text out)
  without_lines("${text}" "[ \t]*sounds[ \t]*(#[^\n]*)?"
                "# sounds: not watched on this platform" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# An answer is removed whole, line break and all: a mark takes its place, then goes.
function(unwatched_expected text out)
  set(dropped "@ORVEX_DROPPED_LINE@")
  without_lines("${text}" "{\"sounds\":[^\n]*" "${dropped}" text)
  string(REGEX REPLACE "${dropped}(\n|$)" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
