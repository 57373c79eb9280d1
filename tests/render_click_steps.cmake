cmake_minimum_required(VERSION 3.25)
# render --click presses and releases as the simulator does: on the NAV set's arrows (left
# press and down repeat) a click is one step. The aircraft's NAV1 is at 113.60 MHz; after a
# click on an arrow the set looks as it does with its frequency set to the next step, 114.60
# or 113.65 MHz (a click of two steps would show 115.60 or 113.70).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/panel.cfg "[Window Titles]
Window00=Radio

[Window00]
size_mm=280,95
gauge00=Orvex_Instr!Radio_NAV1, 0, 0, 280, 95
")

function(render name)
  execute_process(COMMAND ${PANEL} render --panel ${WORK_DIR}/panel.cfg
      --out ${WORK_DIR}/${name}.png ${ARGN}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "render ${name}: exit status ${status}\n--- stderr\n${err}")
  endif()
  file(SHA256 ${WORK_DIR}/${name}.png digest)
  set(${name} ${digest} PARENT_SCOPE)
endfunction()

# Standing still, the set shows what variable 24 holds (BCD of the frequency's digits).
render(at_113_60 --set 24=0x1360)
render(at_114_60 --set 24=0x1460)
render(at_113_65 --set 24=0x1365)
render(unclicked --sim builtin)
render(whole_up --sim builtin --click Radio:Radio_NAV1:88:40)
render(fraction_up --sim builtin --click Radio:Radio_NAV1:203:40)
foreach(pair "unclicked;at_113_60" "whole_up;at_114_60" "fraction_up;at_113_65")
  list(GET pair 0 clicked)
  list(GET pair 1 reference)
  if(NOT ${clicked} STREQUAL ${reference})
    message(FATAL_ERROR "${WORK_DIR}/${clicked}.png does not show what ${reference}.png shows")
  endif()
endforeach()
