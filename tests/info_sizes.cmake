cmake_minimum_required(VERSION 3.25)
# info reads the module without running it and shows each gauge once, at its whole size:
# the declared width and the height its root bitmap's aspect gives (the altimeter's
# 300 x 329 pixel dial makes it 100 x 109.7 mm); the catalogue's second Gyromagnetic_Compass
# is named on the first one's line.
execute_process(COMMAND ${PANEL} info ${MODULE}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "info: status ${status}\n${err}")
endif()
foreach(line
    "gauges 83"
    "  29 Altimeter 100 x 109.7 mm"
    "  27 Gyromagnetic_Compass 120 x 121.1 mm (also at 36)"
    "  2 Engine_On 30 x 30 mm"
    "  47 Throttle_Quadrant 150 x 417.5 mm")
  string(REGEX REPLACE "([][().*+?^$|\\\\])" "\\\\\\1" pattern "${line}")
  if(NOT out MATCHES "\n${pattern}\n")
    message(FATAL_ERROR "info has no line '${line}':\n${out}")
  endif()
endforeach()
if(out MATCHES "\n  36 ")
  message(FATAL_ERROR "info lists position 36, the same gauge as 27, again:\n${out}")
endif()
