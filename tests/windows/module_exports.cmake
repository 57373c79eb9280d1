cmake_minimum_required(VERSION 3.25)
# The Windows module as the Windows host loads it (LoadLibrary, GetProcAddress, the
# resource functions) against the Linux module as the Linux host loads it:
# - the bench's `catalogue` and the `header` of every gauge, through COMPARE;
# - `info`: the version block and the gauge list line for line, and the same resources
#   (a bitmap resource on Windows is the bitmap file without its 14-byte file header).
file(MAKE_DIRECTORY ${WORK_DIR})

# run(OUT COMMAND...): standard output of a run that must succeed.
function(run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexited with ${status}\n${errors}")
  endif()
  string(REPLACE "\r\n" "\n" output "${output}")
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# ---- catalogue and headers ---------------------------------------------------------------
file(WRITE ${WORK_DIR}/catalogue.script "catalogue\n")
run(catalogue ${NATIVE_PANEL} script --module ${NATIVE_MODULE} ${WORK_DIR}/catalogue.script)
string(JSON names GET "${catalogue}" catalogue)
string(JSON count LENGTH "${catalogue}" catalogue)
if(count LESS 1)
  message(FATAL_ERROR "the Linux module lists no gauge: ${catalogue}")
endif()
set(script "catalogue\n")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${catalogue}" catalogue ${i})
  string(APPEND script "header \"${name}\"\n")
endforeach()
file(WRITE ${WORK_DIR}/headers.script "${script}")

run(linux_headers ${NATIVE_PANEL} script --module ${NATIVE_MODULE} ${WORK_DIR}/headers.script)
run(windows_headers ${PANEL} script --module ${MODULE} ${WORK_DIR}/headers.script)
file(WRITE ${WORK_DIR}/headers.linux "${linux_headers}")
file(WRITE ${WORK_DIR}/headers.windows "${windows_headers}")
execute_process(COMMAND ${COMPARE} ${WORK_DIR}/headers.linux ${WORK_DIR}/headers.windows
  OUTPUT_VARIABLE report ERROR_VARIABLE compare_errors RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "catalogue and headers differ between the Linux and the Windows "
                      "module\n${report}${compare_errors}")
endif()

# ---- info ----------------------------------------------------------------------------------
run(linux_info ${NATIVE_PANEL} info ${NATIVE_MODULE})
run(windows_info ${PANEL} info ${MODULE})

# info_parts(TEXT PREFIX): PREFIX_head (version and gauges, without the module's path) and
# PREFIX_resources (one "TYPE ID language L SIZE" per resource, sorted).
function(info_parts text prefix)
  string(REGEX REPLACE "^module [^\n]*\n" "" text "${text}")
  string(FIND "${text}" "\nresources " at)
  if(at LESS 0)
    message(FATAL_ERROR "info printed no resources:\n${text}")
  endif()
  string(SUBSTRING "${text}" 0 ${at} head)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${text}" ${at} -1 resources)
  string(REGEX REPLACE "^resources [0-9]+\n" "" resources "${resources}")
  string(REGEX REPLACE "\n$" "" resources "${resources}")
  string(REPLACE "\n" ";" resources "${resources}")
  list(TRANSFORM resources STRIP)
  list(SORT resources)
  set(${prefix}_head "${head}" PARENT_SCOPE)
  set(${prefix}_resources "${resources}" PARENT_SCOPE)
endfunction()
info_parts("${linux_info}" linux)
info_parts("${windows_info}" windows)

if(NOT linux_head STREQUAL windows_head)
  message(FATAL_ERROR "info differs before the resources\n--- Linux\n${linux_head}\n"
                      "--- Windows\n${windows_head}")
endif()
set(bitmap_file_header_bytes 14)
set(linux_as_windows)
foreach(entry IN LISTS linux_resources)
  if(entry MATCHES "^BITMAP ([0-9]+ language [0-9]+) ([0-9]+) bytes$")
    math(EXPR bytes "${CMAKE_MATCH_2} - ${bitmap_file_header_bytes}")
    set(entry "BITMAP ${CMAKE_MATCH_1} ${bytes} bytes")
  endif()
  list(APPEND linux_as_windows "${entry}")
endforeach()
list(SORT linux_as_windows)
if(NOT linux_as_windows STREQUAL windows_resources)
  string(REPLACE ";" "\n" linux_text "${linux_as_windows}")
  string(REPLACE ";" "\n" windows_text "${windows_resources}")
  message(FATAL_ERROR "the resources differ\n--- Linux (bitmaps without their file "
                      "header)\n${linux_text}\n--- Windows\n${windows_text}")
endif()
list(LENGTH windows_resources resource_count)
message(STATUS "${count} gauges, their headers and ${resource_count} resources agree")
