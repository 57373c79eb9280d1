cmake_minimum_required(VERSION 3.25)
# A built Windows gauge module as a file, as a simulator's loader meets it:
# - a 32-bit DLL whose export table holds exactly Linkage and ImportTable, undecorated, both
#   in writable data;
# - importing only DLLs that every Windows has (no MinGW runtime DLL to ship beside it);
# - with VERSION set: its version block, read by the native host's PE reader (`info`), and,
#   with LINUX_MODULE set, the same version block, gauge list and resources as the Linux
#   module (a bitmap resource on Windows is the bitmap file without its 14-byte header).
# Arguments: DLL, OBJDUMP, and for the version PANEL (the native orvex-panel), VERSION
# (e.g. 1.0.0.0), LINUX_MODULE.

set(system_dlls kernel32.dll user32.dll gdi32.dll advapi32.dll winmm.dll dsound.dll msvcrt.dll)

function(run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexited with ${status}\n${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${DLL}")
  message(FATAL_ERROR "${DLL} is not built")
endif()
run(dump ${OBJDUMP} -p ${DLL})
run(headers ${OBJDUMP} -h ${DLL})
set(problems)

# ---- a 32-bit DLL ---------------------------------------------------------------------------
if(NOT dump MATCHES "file format pei-i386" OR NOT dump MATCHES "Magic[\t ]+010b")
  list(APPEND problems "not a 32-bit (PE32, i386) module")
endif()
if(NOT dump MATCHES "\nCharacteristics 0x[0-9a-f]+\n(\t[^\n]+\n)*\tDLL\n")
  list(APPEND problems "not marked as a DLL")
endif()
string(REGEX MATCH "ImageBase[\t ]+([0-9a-f]+)" _ "${dump}")
set(image_base "0x${CMAKE_MATCH_1}")

# ---- exports ---------------------------------------------------------------------------------
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([\t ]+\\[ *[0-9]+\\] [^\n]*\n)*)" _
       "${dump}")
# One name per line; the brackets go first, as a list would not split inside them.
string(REGEX REPLACE "[\t ]+\\[ *[0-9]+\\] ([^\n]*)\n" "\\1;" exports "${CMAKE_MATCH_1}")
list(REMOVE_ITEM exports "")
list(SORT exports)
list(JOIN exports ", " export_names)
if(NOT exports STREQUAL "ImportTable;Linkage")
  list(APPEND problems "exports ${export_names}: not exactly ImportTable and Linkage")
endif()

# Both are variables: their addresses lie in a writable data section, not in code.
string(REGEX MATCHALL "[0-9a-f]+ Export RVA" export_rvas "${dump}")
string(REGEX MATCHALL "\n +[0-9]+ [^ \n]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[^\n]*\n +[^\n]+"
       section_entries "${headers}")
foreach(entry IN LISTS export_rvas)
  string(REGEX MATCH "^[0-9a-f]+" rva "${entry}")
  math(EXPR address "${image_base} + 0x${rva}")
  set(in_data FALSE)
  foreach(section IN LISTS section_entries)
    string(REGEX MATCH " +[0-9]+ ([^ ]+) +([0-9a-f]+) +([0-9a-f]+)" _ "${section}")
    set(section_name ${CMAKE_MATCH_1})
    math(EXPR start "0x${CMAKE_MATCH_3}")
    math(EXPR end "0x${CMAKE_MATCH_3} + 0x${CMAKE_MATCH_2}")
    if(address GREATER_EQUAL start AND address LESS end AND section MATCHES "ALLOC"
       AND NOT section MATCHES "READONLY|CODE")
      set(in_data TRUE)
    endif()
  endforeach()
  if(NOT in_data)
    list(APPEND problems "the export at RVA 0x${rva} lies outside writable data")
  endif()
endforeach()

# ---- imports ---------------------------------------------------------------------------------
string(REGEX MATCHALL "DLL Name: [^\n]+" import_lines "${dump}")
if(NOT import_lines)
  list(APPEND problems "imports no DLL at all (is the import table there?)")
endif()
foreach(line IN LISTS import_lines)
  string(SUBSTRING "${line}" 10 -1 dll)
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" lower)
  if(NOT lower IN_LIST system_dlls)
    list(APPEND problems "imports ${dll}, which is not a system DLL")
  endif()
endforeach()

# ---- the version block, through the native host's PE reader -----------------------------------
# (A file that fails the checks above is reported as it is, not read further.)
if(VERSION AND NOT problems)
  run(info ${PANEL} info ${DLL})
  if(NOT info MATCHES "\nversion ${VERSION} \\(")
    list(APPEND problems "no version block ${VERSION} in `info`:\n${info}")
  endif()
  string(REGEX MATCHALL "language [0-9]+" languages "${info}")
  list(REMOVE_DUPLICATES languages)
  if(NOT languages STREQUAL "language 1036")
    list(APPEND problems "resources not all in language 1036: ${languages}")
  endif()
  if(LINUX_MODULE)
    run(linux_info ${PANEL} info ${LINUX_MODULE})
    # info_parts(TEXT PREFIX): PREFIX_head (version and gauges) and PREFIX_resources (sorted
    # lines "TYPE ID language L SIZE", bitmaps counted without their file header).
    function(info_parts text prefix header_bytes)
      string(REGEX REPLACE "^module [^\n]*\n" "" text "${text}")
      string(FIND "${text}" "\nresources " at)
      string(SUBSTRING "${text}" 0 ${at} head)
      string(SUBSTRING "${text}" ${at} -1 tail)
      string(REGEX MATCHALL "\n  [^\n]+" lines "${tail}")
      set(resources)
      foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line MATCHES "^BITMAP ([0-9]+) language ([0-9]+) ([0-9]+) bytes$")
          math(EXPR size "${CMAKE_MATCH_3} - ${header_bytes}")
          set(line "BITMAP ${CMAKE_MATCH_1} language ${CMAKE_MATCH_2} ${size} bytes")
        endif()
        list(APPEND resources "${line}")
      endforeach()
      list(SORT resources)
      set(${prefix}_head "${head}" PARENT_SCOPE)
      set(${prefix}_resources "${resources}" PARENT_SCOPE)
    endfunction()
    info_parts("${linux_info}" linux 14)
    info_parts("${info}" windows 0)
    if(NOT linux_head STREQUAL windows_head)
      list(APPEND problems "version block or gauge list differ from the Linux module's:\n"
                           "--- Linux\n${linux_head}\n--- Windows\n${windows_head}")
    endif()
    if(NOT linux_resources STREQUAL windows_resources)
      list(APPEND problems "resources differ from the Linux module's:\n--- Linux\n"
                           "${linux_resources}\n--- Windows\n${windows_resources}")
    endif()
  endif()
endif()

if(problems)
  list(JOIN problems "\n  " problems)
  message(FATAL_ERROR "${DLL}:\n  ${problems}")
endif()
message(STATUS "${DLL}: exports ${export_names}, as data; imports only system DLLs")
