cmake_minimum_required(VERSION 3.25)
# Builds a small tree of its own with the build's layers and fence: each breach,
# put in a rules library alone, stops the build with its file and reason, and
# stops it again on the next build; the clean libraries build.
set(tree ${WORK_DIR}/tree)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${tree}/books/rules ${tree}/shell/rules ${tree}/common)

file(WRITE ${tree}/books/rules/BookFile.h "#pragma once\ninline int BookFile() { return 1; }\n")
file(WRITE ${tree}/books/ContactList.h "#pragma once\ninline int ContactList() { return 2; }\n")
file(WRITE ${tree}/shell/rules/MenuHints.h "#pragma once\ninline int MenuHints() { return 3; }\n")
file(WRITE ${tree}/common/Vesk.h "#pragma once\n#include <QString>\n")
# A header of the common layer meant for windows only.
file(WRITE ${tree}/common/WindowKit.h "#pragma once\n#include <QtWidgets/QWidget>\n")
file(WRITE ${tree}/books/rules/InlinePart.inl "#include \"../../shell/rules/MenuHints.h\"\n")

set(clean "#include \"books/rules/BookFile.h\"\n#include \"common/Vesk.h\"\n#include <QString>\n")
# <library>|<what it adds to a clean source>|<what the build says>
set(cases
  "QuotedClimb|#include \"../../shell/rules/MenuHints.h\"|opens shell/rules/MenuHints.h, in a folder books/rules may not see"
  "QuotedClimbToWindows|#include \"../ContactList.h\"|opens books/ContactList.h, in a folder books/rules may not see"
  "AngleClimb|#include <books/rules/../../shell/rules/MenuHints.h>|opens shell/rules/MenuHints.h"
  "AngleClimbToWindows|#include <books/rules/../ContactList.h>|opens books/ContactList.h"
  "QtWidgetsFolder|#include <QtWidgets/QPushButton>|a rules folder builds without widgets"
  "QtWidgetsUnderQt6|#include <qt6/QtWidgets/QPushButton>|a rules folder builds without widgets"
  "WidgetsThroughCommon|#include \"common/WindowKit.h\"|a rules folder builds without widgets"
  "ComputedInclude|#define UPWARD \"../../shell/rules/MenuHints.h\"\n#include UPWARD|opens shell/rules/MenuHints.h"
  "SplicedLine|#include \\\n\"../ContactList.h\"|opens books/ContactList.h"
  "CommentInDirective|#/**/include \"../../shell/rules/MenuHints.h\"|opens shell/rules/MenuHints.h"
  "Digraph|%:include \"../ContactList.h\"|opens books/ContactList.h"
  "InlinePart|#include \"books/rules/InlinePart.inl\"|books/rules/InlinePart.inl: opens shell/rules/MenuHints.h"
  # What the include root alone stops: the compiler finds no such file.
  "WidgetByName|#include <QPushButton>|QPushButton: No such file"
  "NamedUpward|#include \"shell/rules/MenuHints.h\"|shell/rules/MenuHints.h: No such file"
  "NamedWindows|#include \"books/ContactList.h\"|books/ContactList.h: No such file")

set(libraries)
foreach(case IN LISTS cases)
  string(REGEX MATCH "^[^|]*" name "${case}")
  string(REGEX REPLACE "^[^|]*\\|([^|]*)\\|.*" "\\1" line "${case}")
  file(WRITE ${tree}/books/rules/${name}.cpp "${clean}${line}\nint ${name}() { return 0; }\n")
  string(APPEND libraries "rules_library(${name})\n")
endforeach()
file(WRITE ${tree}/books/rules/BookQuery.cpp "${clean}int BookQuery() { return 0; }\n")
file(WRITE ${tree}/books/ContactList.cpp
     "#include \"books/ContactList.h\"\n#include \"books/rules/BookFile.h\"\n#include \"common/WindowKit.h\"\n"
     "#include <QPushButton>\nint Shown() { return QPushButton().isVisible(); }\n")

# The libraries link what the program's do: the rules Qt Gui, the windows Qt Widgets.
file(WRITE ${tree}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(FenceCheck CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)
include(${LAYERS_MODULE})
function(rules_library name)
  add_library(\${name} STATIC \${CMAKE_SOURCE_DIR}/books/rules/\${name}.cpp)
  target_link_libraries(\${name} PRIVATE Qt6::Gui)
  dorvane_include_root(\${name} platform common books/rules)
endfunction()
${libraries}rules_library(BookQuery)
add_library(ContactList STATIC \${CMAKE_SOURCE_DIR}/books/ContactList.cpp)
target_link_libraries(ContactList PRIVATE Qt6::Widgets)
dorvane_include_root(ContactList platform common books)
dorvane_layer_fence()
")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${build} -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DQt6_DIR=${QT6_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The small tree does not configure:\n${out}${err}")
endif()

# Every library is built in one run that goes on past failures; each breach is
# then told on a line of its own with its file and reason.
set(keep_going -k)
if(GENERATOR MATCHES "Ninja")
  set(keep_going -k 0)
endif()
function(build_all output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} -j 4 -- ${keep_going}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${output_var} "${out}${err}" PARENT_SCOPE)
endfunction()

foreach(attempt first second)
  build_all(output)
  string(REPLACE ";" "," lines "${output}")
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(target BookQuery ContactList)
    if(NOT EXISTS ${build}/lib${target}.a)
      message(FATAL_ERROR "The ${attempt} build stopped the clean library ${target}:\n${output}")
    endif()
  endforeach()
  foreach(case IN LISTS cases)
    string(REGEX MATCH "^[^|]*" name "${case}")
    string(REGEX REPLACE "^[^|]*\\|([^|]*)\\|.*" "\\1" line "${case}")
    string(REGEX REPLACE ".*\\|" "" reason "${case}")
    if(EXISTS ${build}/lib${name}.a)
      message(FATAL_ERROR "The ${attempt} build let through: ${line}\n${output}")
    endif()
    set(told OFF)
    foreach(said IN LISTS lines)
      string(FIND "${said}" "books/rules/${name}." named)
      string(FIND "${said}" "${reason}" why)
      if(named GREATER -1 AND why GREATER -1)
        set(told ON)
      endif()
    endforeach()
    if(NOT told)
      message(FATAL_ERROR "The ${attempt} build stopped ${line} without its file or \"${reason}\":\n${output}")
    endif()
  endforeach()
endforeach()
