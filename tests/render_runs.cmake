cmake_minimum_required(VERSION 3.25)
# The shipped cockpit renders by day and by night with nothing to say: exit status 0 and an
# empty standard error (in the sanitizer build, no leak report either).
file(MAKE_DIRECTORY ${WORK_DIR})
foreach(light day night)
  set(extra)
  if(light STREQUAL night)
    set(extra --night)
  endif()
  execute_process(COMMAND ${PANEL} render --panel ${SOURCE_DIR}/panels/default/panel.cfg
      --out ${WORK_DIR}/default_${light}.png --updates 2 ${extra}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "render by ${light}: exit status ${status}\n--- stderr\n${err}")
  endif()
  if(NOT EXISTS ${WORK_DIR}/default_${light}.png)
    message(FATAL_ERROR "render by ${light} wrote no picture")
  endif()
endforeach()

# The sub-panels start closed; a click on the main panel's button for one opens it, so the
# snapshot is taller by that window than the one without the click.
function(png_height file out)
  file(READ ${file} header OFFSET 20 LIMIT 4 HEX)
  math(EXPR height "0x${header}")
  set(${out} ${height} PARENT_SCOPE)
endfunction()
function(render_height name out)
  set(png ${WORK_DIR}/${name}.png)
  execute_process(COMMAND ${PANEL} render --panel ${SOURCE_DIR}/panels/default/panel.cfg
      --out ${png} ${ARGN}
    OUTPUT_VARIABLE output ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "render ${ARGN}: exit status ${status}\n--- stderr\n${err}")
  endif()
  png_height(${png} height)
  set(${out} ${height} PARENT_SCOPE)
endfunction()
render_height(all_closed closed)
foreach(button Radios_Toggle Autopilot_Toggle Clock_Toggle)
  render_height(${button}_opened opened --click Window00:${button}:9:9)
  if(NOT opened GREATER closed)
    message(FATAL_ERROR "the ${button} button's click drew no window (heights ${closed}, "
      "${opened})")
  endif()
endforeach()
# --window all draws every window, the closed sub-panels too: taller than any one opened.
render_height(every_window every --window all)
if(NOT every GREATER opened)
  message(FATAL_ERROR "--window all drew no more than the open windows (heights ${opened}, "
    "${every})")
endif()
