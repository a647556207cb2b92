cmake_minimum_required(VERSION 3.25)
# Run by the build (cmake -P) once a library has compiled. It reads what the
# compiler opened for each of the library's objects (the dependency file beside
# the object, or Ninja's log of it) and checks every file against TABLE, whose lines are
# "<folder>=<folder it may see>,...": a file of the source tree must lie in one
# of the folders the library's FOLDERS may see, and a rules folder opens no Qt
# Widgets header. The compiler's record holds whatever the sources reached, by
# any spelling of the include (angle brackets, a climb through an include root,
# a macro, a spliced line, an included file of any name). Any breach stops the
# build with the source, the file it opened and the reason, and removes the
# library, so that the next build checks it again.
#
# SOURCE_DIR, BINARY_DIR: the trees; WORK_DIR: where the compiler ran, to which
# the paths of its record are relative; OBJECTS: a file listing the library's
# objects; LIBRARY: the library built; INCLUDE_ROOTS: the folder of the include
# roots; NINJA: the build program under Ninja.

# A library's folders see the same folders.
string(REPLACE "," ";" folders "${FOLDERS}")
list(GET folders 0 first)
file(STRINGS "${TABLE}" entries)
set(seen)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "=.*" "" dir "${entry}")
  if(dir STREQUAL first)
    string(REGEX REPLACE "^[^=]*=" "" seen "${entry}")
    string(REPLACE "," ";" seen "${seen}")
  endif()
endforeach()
if(NOT seen)
  message(FATAL_ERROR "The layer table has no line for ${first}")
endif()
list(JOIN folders " and " shown_folders)
set(rules_folder OFF)
foreach(folder IN LISTS folders)
  if(folder MATCHES "(^|/)rules$")
    set(rules_folder ON)
  endif()
endforeach()

file(REAL_PATH "${SOURCE_DIR}" source_root)
file(REAL_PATH "${BINARY_DIR}" binary_root)
file(REAL_PATH "${INCLUDE_ROOTS}" roots)
string(LENGTH "${roots}/" roots_length)

# Where a path lies: "built" (a file the build made), "own" (a source of the
# folder checked), "tree:<path from the source root>", or "outside".
function(place_of path out)
  # The file the compiler opened: a ".." leaves the folder a link led to, not
  # the link's own folder, which is how an include climbs out of an include
  # root. CMake's own real path takes ".." away first, so each is followed here.
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${WORK_DIR}/${path}")
  endif()
  string(REPLACE "/" ";" parts "${path}")
  set(real)
  foreach(part IN LISTS parts)
    if(part STREQUAL "" OR part STREQUAL ".")
      continue()
    elseif(part STREQUAL "..")
      file(REAL_PATH "${real}/" real)
      get_filename_component(real "${real}" DIRECTORY)
    else()
      string(APPEND real "/${part}")
    endif()
  endforeach()
  file(REAL_PATH "${real}" real)
  # Ninja keeps each path with its ".." taken away by the letters: a file under
  # an include root that is not there was reached by climbing out of the root,
  # into the folder of the source tree the root's path names.
  string(FIND "${real}" "${roots}/" in_roots)
  if(in_roots EQUAL 0 AND NOT EXISTS "${real}")
    string(SUBSTRING "${real}" ${roots_length} -1 in_root)
    string(FIND "${in_root}" "/" slash)
    math(EXPR slash "${slash} + 1")
    string(SUBSTRING "${in_root}" ${slash} -1 in_root)
    set(real "${source_root}/${in_root}")
  endif()
  set(${out}_real "${real}" PARENT_SCOPE)
  string(FIND "${real}/" "${binary_root}/" in_binary)
  string(FIND "${real}" "${source_root}/" in_source)
  if(in_binary EQUAL 0)
    set(${out} built PARENT_SCOPE)
  elseif(in_source EQUAL 0)
    file(RELATIVE_PATH rel "${source_root}" "${real}")
    get_filename_component(rel_dir "${rel}" DIRECTORY)
    if(rel_dir IN_LIST folders)
      set(${out} own PARENT_SCOPE)
    else()
      set(${out} "tree:${rel}" PARENT_SCOPE)
    endif()
  else()
    set(${out} outside PARENT_SCOPE)
  endif()
endfunction()

# The paths the compiler opened for `object`, in the order it opened them, the
# compiled file first. Make leaves the compiler's dependency file beside the
# object; Ninja takes it into its own log (NINJA names the program) and removes it.
function(opened_by object out)
  if(EXISTS "${object}.d")
    file(READ "${object}.d" record)
    # "<object>: <source> <file> ...", lines joined with a backslash, a blank
    # in a name escaped with one.
    string(REPLACE "\\\n" " " record "${record}")
    string(REPLACE "\\ " "${blank}" record "${record}")
    string(FIND "${record}" ": " colon)
    math(EXPR colon "${colon} + 2")
    string(SUBSTRING "${record}" ${colon} -1 record)
  elseif(NINJA)
    # "<object>: #deps <n>, deps mtime <t> (VALID)" and a line of four blanks
    # and a path for each file.
    cmake_path(NORMAL_PATH object OUTPUT_VARIABLE normal)
    file(RELATIVE_PATH name "${BINARY_DIR}" "${normal}")
    execute_process(COMMAND ${NINJA} -t deps "${name}" WORKING_DIRECTORY "${BINARY_DIR}"
                    OUTPUT_VARIABLE record RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT record MATCHES "\\(VALID\\)")
      set(record)
    endif()
    string(FIND "${record}" "\n" end)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${record}" ${end} -1 record)
    string(REPLACE "\n    " "\n" record "\n${record}")
    string(REPLACE " " "${blank}" record "${record}")
  endif()
  string(REGEX MATCHALL "[^ \t\r\n]+" paths "${record}")
  if(NOT paths)
    message(FATAL_ERROR "The compiler left no record of the files ${object} opened: "
                        "the layer fence cannot check it")
  endif()
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()

file(STRINGS "${OBJECTS}" objects)
string(ASCII 1 blank)
set(breaches)
foreach(object IN LISTS objects)
  opened_by("${object}" paths)
  # Until a source of the folder opens, what is opened is the compiled file's.
  list(GET paths 0 source)
  foreach(path IN LISTS paths)
    if(path MATCHES ":$")
      continue()
    endif()
    string(REPLACE "${blank}" " " path "${path}")
    # The system's and Qt's headers are opened by every source; only their
    # name tells a widget header.
    if(path MATCHES "^/usr/" AND NOT path MATCHES "/\\.\\./")
      set(place outside)
      set(place_real "${path}")
    elseif(DEFINED "place_${path}")
      set(place "${place_${path}}")
      set(place_real "${real_${path}}")
    else()
      place_of("${path}" place)
      set("place_${path}" "${place}")
      set("real_${path}" "${place_real}")
    endif()
    if(place STREQUAL "own")
      # A file of the folder other than a header is a source being compiled
      # (or one it includes as its own part): it opens what follows.
      if(NOT place_real MATCHES "\\.(h|hpp)$")
        file(RELATIVE_PATH source "${source_root}" "${place_real}")
      endif()
    elseif(place MATCHES "^tree:(.*)")
      set(rel "${CMAKE_MATCH_1}")
      set(allowed OFF)
      foreach(folder IN LISTS seen)
        string(FIND "${rel}" "${folder}/" at)
        if(at EQUAL 0)
          set(allowed ON)
          break()
        endif()
      endforeach()
      if(NOT allowed)
        list(APPEND breaches "${source}: opens ${rel}, in a folder ${shown_folders} may not see")
      endif()
    elseif(place STREQUAL "outside" AND rules_folder AND place_real MATCHES "/QtWidgets(/|$)")
      list(APPEND breaches "${source}: opens ${place_real}: a rules folder builds without widgets")
    endif()
  endforeach()
endforeach()

if(breaches)
  list(REMOVE_DUPLICATES breaches)
  list(JOIN breaches "\n  " text)
  file(REMOVE "${LIBRARY}")
  message(FATAL_ERROR "An include reaches up a layer:\n  ${text}")
endif()
