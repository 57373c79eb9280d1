cmake_minimum_required(VERSION 3.25)
# render draws the windows open after the updates: a click on a button gauge of the main
# window opens the closed radio window, whose picture then joins the sheet; --window still
# draws a closed window alone.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/gauges)
file(COPY ${FIXTURE} DESTINATION ${WORK_DIR}/gauges)
file(WRITE ${WORK_DIR}/panel.cfg "[Window Titles]
Window00=Main
Window01=Radios

[Window00]
size_mm=100,50
ident=MAIN_PANEL
gauge00=Fixture!Window_Button, 10, 10, 20, 20, t50

[Window01]
size_mm=80,40
ident=RADIO_STACK_PANEL
visible=0
background_color=200,40,40
")

# The PNG's height, from its header.
function(png_height file out)
  file(READ ${file} header OFFSET 20 LIMIT 4 HEX)
  math(EXPR height "0x${header}")
  set(${out} ${height} PARENT_SCOPE)
endfunction()

function(render name)
  execute_process(COMMAND ${PANEL} render --panel ${WORK_DIR}/panel.cfg
      --out ${WORK_DIR}/${name}.png ${ARGN}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "render ${name}: exit status ${status}\n--- stderr\n${err}")
  endif()
endfunction()

render(unclicked)
render(clicked --click Window00:Window_Button:5:5)
render(clicked_twice --click Main:Window_Button:5:5 --click Window00:Window_Button:5:5:left)
render(closed_alone --window Radios)
png_height(${WORK_DIR}/unclicked.png unclicked)
png_height(${WORK_DIR}/clicked.png clicked)
png_height(${WORK_DIR}/clicked_twice.png clicked_twice)
png_height(${WORK_DIR}/closed_alone.png closed_alone)
# Titled sheet: 28 px of title and 12 px of gap a window; the windows 50 and 40 mm high.
if(NOT unclicked EQUAL 90 OR NOT clicked EQUAL 170 OR NOT clicked_twice EQUAL 90
   OR NOT closed_alone EQUAL 40)
  message(FATAL_ERROR "sheet heights: unclicked ${unclicked} (want 90), clicked ${clicked} "
    "(want 170), clicked twice ${clicked_twice} (want 90), Radios alone ${closed_alone} "
    "(want 40)")
endif()

# A click that names no gauge of the window is refused with the window's name.
execute_process(COMMAND ${PANEL} render --panel ${WORK_DIR}/panel.cfg
    --out ${WORK_DIR}/refused.png --click Window00:Needles:5:5
  ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT err MATCHES "has no gauge 'Needles'")
  message(FATAL_ERROR "a click on a missing gauge: status ${status}\n${err}")
endif()
