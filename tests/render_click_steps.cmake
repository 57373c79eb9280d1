cmake_minimum_required(VERSION 3.25)
# render --click presses and releases as the simulator does: on the NAV set's arrows (left
# press and down repeat) a click is one step. The aircraft's NAV1 is at 113.60 MHz; its
# whole megahertz stop at 117. Four clicks up and three down end at 114, as one click up
# does; were a click two steps, the four would stop at 117 and the three end at 111.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/panel.cfg "[Window Titles]
Window00=Radio

[Window00]
size_mm=280,95
gauge00=Orvex_Instr!Radio_NAV1, 0, 0, 280, 95
")

function(render name)
  execute_process(COMMAND ${PANEL} render --panel ${WORK_DIR}/panel.cfg --sim builtin
      --out ${WORK_DIR}/${name}.png ${ARGN}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "render ${name}: exit status ${status}\n--- stderr\n${err}")
  endif()
  file(SHA256 ${WORK_DIR}/${name}.png digest)
  set(${name} ${digest} PARENT_SCOPE)
endfunction()

set(up --click Radio:Radio_NAV1:88:40)
set(down --click Radio:Radio_NAV1:70:40)
render(unclicked)
render(one_up ${up})
render(four_up_three_down ${up} ${up} ${up} ${up} ${down} ${down} ${down})
render(two_up ${up} ${up})
if(one_up STREQUAL unclicked)
  message(FATAL_ERROR "a click on NAV1's up arrow left the frequency as it was")
endif()
if(NOT four_up_three_down STREQUAL one_up)
  message(FATAL_ERROR "four clicks up and three down do not end where one click up does")
endif()
if(two_up STREQUAL one_up)
  message(FATAL_ERROR "a second click up did not step")
endif()
