cmake_minimum_required(VERSION 3.25)
# A panel folder laid out for the simulator (panel.cfg and gauges/Orvex_Instr.gau, the
# Windows module) renders on Linux with the host's own build of the module, said in one
# note; a host without one says why and exits 2 with no picture, as any render does when
# none of a panel's gauges can be placed. A gauge placed past its window's edge is said.
set(folder ${WORK_DIR}/simulator_panel)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${folder}/gauges)
file(COPY_FILE ${SOURCE_DIR}/panels/default/panel.cfg ${folder}/panel.cfg)
# The Windows build's DLL where there is one (its tests), else what the loader sees first of
# a Windows module: this host never loads it.
if(DEFINED WINDOWS_MODULE)
  file(COPY_FILE ${WINDOWS_MODULE} ${folder}/gauges/Orvex_Instr.gau)
else()
  file(WRITE ${folder}/gauges/Orvex_Instr.gau "MZ")
endif()

function(render name expected_status err_pattern)
  set(png ${WORK_DIR}/${name}.png)
  execute_process(COMMAND ${ARGN} --out ${png}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL expected_status OR NOT err MATCHES "${err_pattern}")
    message(FATAL_ERROR "${name}: exit status ${status}, expected ${expected_status}\n"
      "--- stderr\n${err}--- expected to match\n${err_pattern}")
  endif()
  if(expected_status EQUAL 0 AND NOT EXISTS ${png})
    message(FATAL_ERROR "${name} wrote no picture")
  elseif(NOT expected_status EQUAL 0 AND EXISTS ${png})
    message(FATAL_ERROR "${name} wrote a picture of nothing")
  endif()
endfunction()

render(with_the_hosts_module 0
  "^[^\n]*panel.cfg:[0-9]+: note: module 'Orvex_Instr' \\('[^']*/gauges/Orvex_Instr.gau'\\) is a Windows module, which this host cannot load: its gauges are those of '${MODULE}', built for this system\n$"
  ${PANEL} render --panel ${folder}/panel.cfg)

# The host alone, without a module beside it.
set(lonely ${WORK_DIR}/lonely_host)
file(MAKE_DIRECTORY ${lonely})
get_filename_component(panel_name ${PANEL} NAME)
file(COPY ${PANEL} ${PLATFORM} DESTINATION ${lonely})
render(without_a_module 2
  "is a Windows module, which this host cannot load, and no module of that name built for this system is beside the host in '${lonely}' to draw instead; the gauge is skipped, and so are the gauges of this module at lines [0-9, ]+\norvex-panel: none of the panel's [0-9]+ gauges could be placed \\(as said above\\): nothing drawn\n$"
  ${lonely}/${panel_name} render --panel ${folder}/panel.cfg)

file(MAKE_DIRECTORY ${WORK_DIR}/overhang)
file(WRITE ${WORK_DIR}/overhang/panel.cfg
  "[Window Titles]\nWindow00=Main\n[Window00]\nsize_mm=100,100\n"
  "gauge00=Orvex_Instr!Airspeed, 0, 0, 50\n"
  "gauge01=Orvex_Instr!Altimeter, 60, 0, 50\n"
  "gauge02=Orvex_Instr!Machmeter, -5, 60, 50\n")
render(past_the_edge 0
  "^[^\n]*panel.cfg:6: 'Altimeter' at 60,0, 50 x 54.8, runs past the right edge of \\[Window00\\] \\(100 x 100\\): what lies beyond is not drawn\n[^\n]*panel.cfg:7: 'Machmeter' at -5,60, 50 x 50, runs past the left and bottom edges of \\[Window00\\] \\(100 x 100\\): what lies beyond is not drawn\n$"
  ${PANEL} render --panel ${WORK_DIR}/overhang/panel.cfg)
