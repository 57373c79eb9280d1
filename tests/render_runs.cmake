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
