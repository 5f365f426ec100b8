# cmake -DLUPDATE=lupdate -DTS=knet7_it.ts -DSOURCES=list -DWORK=folder -DOPTIONS=...
#       -P check-translations.cmake
# Gathers the window's texts from the sources into a copy of the .ts and fails, naming
# them, when a text has no finished translation there: a text that is new or changed in
# the sources, or one left unfinished in the .ts.
get_filename_component(name ${TS} NAME)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(copy ${WORK}/${name})
file(COPY_FILE ${TS} ${copy})
execute_process(COMMAND ${LUPDATE} ${OPTIONS} @${SOURCES} -ts ${copy}
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
if(output MATCHES "[Ww]arning|[Ee]rror")
  message(FATAL_ERROR "lupdate complains of the sources:\n${output}")
endif()

file(READ ${copy} ts)
# The texts may hold what a CMake list would split or group on.
string(REPLACE ";" "<semicolon/>" ts "${ts}")
string(REPLACE "[" "<bracket/>" ts "${ts}")
string(REPLACE "]" "</bracket>" ts "${ts}")
# Each context, and each message in it; the unfinished ones are named.
set(missing "")
set(count 0)
string(REPLACE "<context>" ";<context>" contexts "${ts}")
foreach(context IN LISTS contexts)
  if(NOT context MATCHES "^<context>[ \n]*<name>([^<]*)</name>")
    continue()
  endif()
  set(context_name "${CMAKE_MATCH_1}")
  string(REPLACE "<message" ";<message" messages "${context}")
  foreach(message IN LISTS messages)
    if(message MATCHES "^<message" AND message MATCHES "type=\"unfinished\"")
      string(REGEX MATCH "<source>([^<]*)</source>" source "${message}")
      string(APPEND missing "\n  ${context_name}: ${CMAKE_MATCH_1}")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
endforeach()
if(count GREATER 0)
  message(FATAL_ERROR "${name}: ${count} texts of the window have no translation (add them "
                      "with `cmake --build build --target update_translations`, then "
                      "translate them in Qt Linguist or in the file):${missing}")
endif()
message(STATUS "${name}: every text of the window is translated")
