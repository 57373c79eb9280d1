cmake_minimum_required(VERSION 3.25)
# The Windows host on damaged copies of a good module (DAMAGE, the native build's
# orvex-pe-damage): each one is refused with a message that names the file and what is
# wrong, by `info` and by the bench's `module` line, before LoadLibrary maps it, where
# LoadLibrary, GetProcAddress and the resource functions would fault or hang on it.
file(MAKE_DIRECTORY ${WORK_DIR})
set(cases
  "export-rva|the export directory \\(40 bytes at address 0x7ffffff0\\) lies outside the image's sections"
  "resource-counts|the entries of a type table at offset 16 of the resource directory lies past its [0-9]+ bytes"
  "resource-beyond-image|the resource directory \\([0-9]+ bytes at address 0x[0-9a-f]+\\) lies outside the image's sections")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 damage)
  list(GET case 1 why)
  set(damaged ${WORK_DIR}/${damage}.gau)
  execute_process(COMMAND ${DAMAGE} ${MODULE} ${damaged} ${damage} RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "cannot make the ${damage} copy of ${MODULE}")
  endif()
  # A hang is a failure too: each run gets a minute, where a good one takes a second.
  execute_process(COMMAND ${PANEL} info ${damaged} TIMEOUT 60
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 2 OR NOT err MATCHES "^orvex-panel: module '[^']*${damage}.gau': ${why}\n$")
    message(FATAL_ERROR "info on the ${damage} copy: status ${status}\n--- stdout\n${out}--- stderr\n${err}")
  endif()
  set(script ${WORK_DIR}/${damage}.script)
  file(WRITE ${script} "module ${damaged}\ncatalogue\n")
  execute_process(COMMAND ${PANEL} script ${script} TIMEOUT 60
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  set(expected "^\\{\"error\":\"module '[^']*${damage}.gau': ${why}\",\"line\":1\\}\n\\{\"error\":\"[^\n]*\",\"line\":2\\}\n$")
  if(NOT status EQUAL 2 OR NOT out MATCHES "${expected}")
    message(FATAL_ERROR "the bench on the ${damage} copy: status ${status}\n--- stdout\n${out}--- stderr\n${err}")
  endif()
endforeach()
