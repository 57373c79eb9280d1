cmake_minimum_required(VERSION 3.25)
# The loader's messages name the file and what is wrong with it; the bench reports them
# on the line that asked, and exits with status 2.
function(expect_error script_line pattern)
  set(file ${WORK_DIR}/loader_error.script)
  file(WRITE ${file} "# a comment line\n${script_line}\n")
  execute_process(COMMAND ${PANEL} script ${file}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "'${script_line}': exit status ${status}, expected 2\n${out}${err}")
  endif()
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "'${script_line}': output\n${out}\ndoes not match\n${pattern}")
  endif()
endfunction()

expect_error("module /nonexistent/None.gau"
  "^\\{\"error\":\"module '/nonexistent/None.gau': no such file\",\"line\":2\\}\n$")
expect_error("module ${PLATFORM}"
  "^\\{\"error\":\"module '[^']*liborvex_platform.so': not a gauge module \\(it exports no 'Linkage' and 'ImportTable'\\)\",\"line\":2\\}\n$")
expect_error("place No_Such_Gauge"
  "^\\{\"error\":\"module '[^']*Orvex_Instr.gau' has no gauge 'No_Such_Gauge'\",\"line\":2\\}\n$")
expect_error("module ${CMAKE_CURRENT_LIST_DIR}"
  "^\\{\"error\":\"module '[^']*': is a directory, not a gauge module\",\"line\":2\\}\n$")
