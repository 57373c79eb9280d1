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

# A module cut short (as a copy or download that stopped) or that is no ELF file at all is
# refused with a message, by the bench and by info alike, before anything maps it.
file(SIZE ${MODULE} module_bytes)
math(EXPR one_short "${module_bytes} - 1")
set(damaged_dir ${WORK_DIR}/damaged_modules)
file(MAKE_DIRECTORY ${damaged_dir})
foreach(size 4096 65536 1048576 5000000 ${one_short})
  set(cut ${damaged_dir}/cut_${size}.gau)
  execute_process(COMMAND head -c ${size} ${MODULE} OUTPUT_FILE ${cut} RESULT_VARIABLE copied)
  if(NOT copied EQUAL 0)
    message(FATAL_ERROR "cannot cut ${MODULE} to ${size} bytes")
  endif()
  expect_error("module ${cut}"
    "^\\{\"error\":\"module '[^']*cut_${size}.gau': [^\"]* runs past the end of the file \\(${size} bytes\\): the file is cut short or damaged\",\"line\":2\\}\n$")
  execute_process(COMMAND ${PANEL} info ${cut}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 2 OR NOT err MATCHES "^orvex-panel: module '[^']*cut_${size}.gau': .* the file is cut short or damaged\n$")
    message(FATAL_ERROR "info on a module cut to ${size} bytes: status ${status}\n${out}${err}")
  endif()
endforeach()
file(WRITE ${damaged_dir}/text.gau "This is no module.\n")
expect_error("module ${damaged_dir}/text.gau"
  "^\\{\"error\":\"module '[^']*text.gau': not a Linux module \\(no ELF header at its start\\)\",\"line\":2\\}\n$")
