cmake_minimum_required(VERSION 3.25)
# What the command line and the bench refuse, and how: one reader for numbers and ranges
# in both, a clear message, and exit status 2; inputs that are no script end the run.

# run(NAME STATUS OUT_PATTERN ERR_PATTERN [STDIN FILE] ARGS...)
function(run name status out_pattern err_pattern)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "STDIN" "")
  set(input)
  if(arg_STDIN)
    set(input INPUT_FILE ${arg_STDIN})
  endif()
  execute_process(COMMAND ${PANEL} ${arg_UNPARSED_ARGUMENTS} ${input}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE got TIMEOUT 60)
  if(NOT got STREQUAL "${status}")
    message(FATAL_ERROR "${name}: exit status '${got}', expected ${status}\n--- out\n${out}--- err\n${err}")
  endif()
  if(NOT out MATCHES "${out_pattern}")
    message(FATAL_ERROR "${name}: standard output\n${out}\ndoes not match\n${out_pattern}")
  endif()
  if(NOT err MATCHES "${err_pattern}")
    message(FATAL_ERROR "${name}: standard error\n${err}\ndoes not match\n${err_pattern}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
endfunction()

set(panel ${SOURCE_DIR}/panels/default/panel.cfg)
set(png ${WORK_DIR}/input_errors.png)
file(MAKE_DIRECTORY ${WORK_DIR})

run("unknown subcommand" 2 "^$"
  "^orvex-panel: unknown subcommand 'frobnicate' \\(the subcommands are script, render, serve and info\\)\n$"
  frobnicate)
run("script that is a directory" 2 "^$" "^orvex-panel: script '[^']*' is a directory\n$"
  script ${WORK_DIR})
run("script without line ends" 2
  "^\\{\"error\":\"line longer than 65536 bytes: the script stops here\",\"line\":1\\}\n$" "^$"
  script /dev/zero)

# Command-line options, through the same readers as the bench's.
foreach(case
    "--scale;nan;--scale 'nan': not a number: 'nan'"
    "--scale;9;--scale '9': the scale must be 0.05 to 8, not '9'"
    "--rate;inf;--rate 'inf': not a number: 'inf'"
    "--updates;2000000;--updates '2000000': an update count must be 0 to 1000000, not 2000000"
    "--updates;1.5;--updates '1.5': not a whole number: '1.5'"
    "--fail;300;--fail '300': a failure key must be 1 to 255, not 300"
    "--set;61=nan;--set '61=nan': not a number: 'nan'"
    "--set;0=1;--set '0=1': a variable number must be 1 to 65535, not 0"
    "--set;61;--set '61': expected VAR=VALUE"
    "--sim;flightgear:0;--sim 'flightgear:0': flightgear:PORT takes a UDP port from 1 to 65535, got '0'"
    "--sim;flightgear:65536;--sim 'flightgear:65536': flightgear:PORT takes a UDP port from 1 to 65535, got '65536'"
    "--sim;flightgear:;--sim 'flightgear:': flightgear:PORT takes a UDP port from 1 to 65535, got ''"
    "--sim;flightgear:localhost:5505;--sim 'flightgear:localhost:5505': flightgear:ADDRESS:PORT takes a local IPv4 address such as 127.0.0.1 or 0.0.0.0, got 'localhost'")
  list(GET case 0 option)
  list(GET case 1 value)
  list(GET case 2 message)
  string(REGEX REPLACE "([][().*+?^$|\\\\])" "\\\\\\1" pattern "${message}")
  run("render ${option} ${value}" 2 "^$" "^orvex-panel: ${pattern}\n$"
    render --panel ${panel} --out ${png} ${option} ${value})
endforeach()
run("script --rate nan" 2 "^$" "^orvex-panel: --rate 'nan': not a number: 'nan'\n$"
  script --rate nan /dev/null)
# The live cockpit refuses its options before it loads anything or listens.
run("serve --port 70000" 2 "^$" "^orvex-panel: --port '70000': the port is 0 to 65535\n$"
  serve --panel ${panel} --port 70000)
run("serve --sim elsewhere" 2 "^$"
  "^orvex-panel: --sim 'elsewhere': expected builtin[^\n]*\n$"
  serve --panel ${panel} --sim elsewhere)
run("serve --input missing" 2 "^$"
  "^orvex-panel: cannot read the input device /dev/input/event-none: No such file or directory\n$"
  serve --panel ${panel} --input /dev/input/event-none)
run("serve --input-map alone" 2 "^$"
  "^orvex-panel: --input-map: the map is for --input or --gamepad\n$"
  serve --panel ${panel} --input-map ${SOURCE_DIR}/input/default.map)
run("serve --input-map unreadable" 2 "^$"
  "^orvex-panel: --input-map '${WORK_DIR}/none.map': cannot read it\n$"
  serve --panel ${panel} --gamepad --input-map ${WORK_DIR}/none.map)

# The key-event log keeps the latest events and says how many older ones went.
set(events_script ${WORK_DIR}/events.script)
file(WRITE ${events_script} "place Engine_On\nconnect\nupdate 5000\nevents\nevents\n")
run("events past the log's capacity" 0
  "^\\{\"events\":\\[\\[\"0x[^\n]*\\]\\],\"dropped\":[1-9][0-9]*\\}\n\\{\"events\":\\[\\]\\}\n$"
  "^$" script ${events_script})
string(REGEX MATCHALL "\"0x[0-9a-f]+\"" kept "${last_out}")
list(LENGTH kept kept_count)
if(NOT kept_count EQUAL 4096)
  message(FATAL_ERROR "events past the log's capacity: ${kept_count} events kept, expected 4096")
endif()

# A named variable no gauge has asked for is answered as ever and said once on standard
# error; one a connected gauge asked for is not.
set(named_script ${WORK_DIR}/named.script)
file(WRITE ${named_script}
  "set-named Spoiler 1\nget-named Spoiler\nplace Engine_On\nconnect\nget-named spoiler\n"
  "get-named Bidons_Eff\nget-named Spoiler\n")
run("an unknown named variable" 0
  "^\\{\"named\":\"Spoiler\",\"value\":1\\}\n\\{\"named\":\"spoiler\",\"value\":0\\}\n\\{\"named\":\"Bidons_Eff\",\"value\":0\\}\n\\{\"named\":\"Spoiler\",\"value\":1\\}\n$"
  "^orvex-panel: script line 1: no gauge has asked for the named variable 'Spoiler' yet \\(a misspelt name is one no gauge reads\\)\n$"
  script ${named_script})
