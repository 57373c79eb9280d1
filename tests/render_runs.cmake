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

# The radio stack starts closed; a click on the main panel's radio button opens it, so the
# next snapshot is the taller by that window.
function(png_height file out)
  file(READ ${file} header OFFSET 20 LIMIT 4 HEX)
  math(EXPR height "0x${header}")
  set(${out} ${height} PARENT_SCOPE)
endfunction()
set(radios_closed)
set(radios_opened --click Window00:Radios_Toggle:9:9)
foreach(state closed opened)
  set(clicks ${radios_${state}})
  set(png ${WORK_DIR}/radios_${state}.png)
  execute_process(COMMAND ${PANEL} render --panel ${SOURCE_DIR}/panels/default/panel.cfg
      --out ${png} ${clicks}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "render ${clicks}: exit status ${status}\n--- stderr\n${err}")
  endif()
  png_height(${png} height)
  list(APPEND heights ${height})
endforeach()
list(GET heights 0 closed)
list(GET heights 1 opened)
if(NOT opened GREATER closed)
  message(FATAL_ERROR "the radio button's click drew no radio stack (heights ${closed}, ${opened})")
endif()
