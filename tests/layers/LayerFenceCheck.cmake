cmake_minimum_required(VERSION 3.25)
# Runs the build's layer fence over a small tree of its own: each breach, put in a
# rules source alone, stops the check with its reason; the clean tree passes.
set(tree ${WORK_DIR}/tree)
file(REMOVE_RECURSE ${tree})
file(MAKE_DIRECTORY ${tree}/books/rules ${tree}/books ${tree}/shell/rules)
file(WRITE ${tree}/table.txt "books/rules=platform,common,books/rules\nbooks=platform,common,books\n")
file(WRITE ${tree}/books/ContactList.cpp "#include \"books/rules/BookFile.h\"\n#include <QPushButton>\n")

set(cases
  "#include \"../../shell/rules/MenuHints.h\"|climbs out of its folder"
  "#include \"../ContactList.h\"|climbs out of its folder"
  "#include <QtWidgets/QPushButton>|builds without widgets"
  "#include <QPushButton>|builds without widgets"
  "#include \"shell/rules/MenuHints.h\"|may not see"
  "#include \"books/ContactList.h\"|may not see")

function(run_fence result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DTABLE=${tree}/table.txt
                          "-DWIDGETS_DIRS=${WIDGETS_DIRS}" -DSTAMP=${tree}/stamp
                          -P ${FENCE_SCRIPT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${out}${err}" PARENT_SCOPE)
endfunction()

set(clean "#include \"books/rules/BookFile.h\"\n#include \"common/Vesk.h\"\n#include <QString>\n")
foreach(case IN LISTS cases)
  string(REGEX REPLACE "\\|.*" "" line "${case}")
  string(REGEX REPLACE ".*\\|" "" reason "${case}")
  file(WRITE ${tree}/books/rules/BookQuery.cpp "${clean}${line}\n")
  run_fence(result output)
  if(result EQUAL 0)
    message(FATAL_ERROR "The fence let through: ${line}")
  endif()
  if(NOT output MATCHES "BookQuery.cpp" OR NOT output MATCHES "${reason}")
    message(FATAL_ERROR "The fence stopped ${line} without its file or reason:\n${output}")
  endif()
endforeach()

file(WRITE ${tree}/books/rules/BookQuery.cpp "${clean}")
run_fence(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The fence stopped a clean tree:\n${output}")
endif()
