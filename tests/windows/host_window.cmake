cmake_minimum_required(VERSION 3.25)
# The host's main window as the module finds it. The Windows host, copied under the file
# name NAME, places the Windows fixture's Host_Window: it reports the simulator that name
# makes the module take the host for (detect_host: DETECTED, 1 to 4) and whether the
# module's window lookup (FindWindowA of "FS98MAIN" or "MSCFSMAIN") found the window that
# the host made for the same name.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY_FILE ${PANEL_EXE} ${WORK_DIR}/${NAME})
file(WRITE ${WORK_DIR}/host_window.script "module ${MODULE}\nplace Host_Window\nevents\n")
execute_process(COMMAND ${WINE} ${WORK_DIR}/${NAME} script ${WORK_DIR}/host_window.script
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
set(expected "{\"events\":[[\"0x15000\",${DETECTED}],[\"0x15001\",1]]}\n")
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "${NAME}: exit status ${status}\nexpected: ${expected}"
                      "actual:   ${output}\n--- stderr\n${errors}")
endif()
