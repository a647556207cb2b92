# Layers the compiler enforces. Every library of the organiser compiles against an
# include root of its own, made in the build tree, that holds links to its own
# folder and to the folders of the layers below it and to nothing else: an
# #include of a higher layer (or of a subsystem's windows from its rules) names a
# file that is not there, and the build fails.

set(DORVANE_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include_roots)

# dorvane_include_root(<target> <folder>...): folders relative to the source tree,
# such as "platform", "common" or "books/rules".
function(dorvane_include_root target)
  set(root ${DORVANE_INCLUDE_ROOTS}/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    set(link ${root}/${folder})
    if(IS_DIRECTORY ${link} AND NOT IS_SYMLINK ${link})
      file(REMOVE_RECURSE ${link})
    endif()
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
  dorvane_fence_record(${target} ${ARGN})
endfunction()

# The sources of one folder, by glob, so that a new file needs no edit here.
function(dorvane_folder_sources out folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The fence: include roots stop an include by root-relative path, but not one that
# climbs out of a root (through its links, with ".."), nor a Qt Widgets header,
# which lies beside Qt Core's under the same include folders. Every folder a
# library compiles is recorded, in the table dorvane_layer_fence() writes, with
# the folders it may see; once the library has compiled, every file the compiler
# opened for it is checked against that table.
set(DORVANE_FENCE_TABLE ${CMAKE_BINARY_DIR}/layer_fence.txt)
function(dorvane_fence_record target)
  get_target_property(sources ${target} SOURCES)
  set(dirs)
  foreach(source IN LISTS sources)
    get_filename_component(dir ${source} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    list(APPEND dirs ${rel})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  string(JOIN "," seen ${ARGN})
  foreach(dir IN LISTS dirs)
    set_property(GLOBAL APPEND PROPERTY DORVANE_FENCE_ENTRIES "${dir}=${seen}")
  endforeach()

  # The compiler runs in the target's folder of the build tree under make, in
  # the build tree's root under Ninja; its record's paths are relative to where
  # it ran. Ninja keeps the record in its own log.
  set(work ${CMAKE_CURRENT_BINARY_DIR})
  set(ninja)
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set(work ${CMAKE_BINARY_DIR})
    set(ninja -DNINJA=${CMAKE_MAKE_PROGRAM})
  endif()
  set(objects ${CMAKE_BINARY_DIR}/layer_fence/${target}.objects)
  file(GENERATE OUTPUT ${objects} CONTENT "$<JOIN:$<TARGET_OBJECTS:${target}>,\n>\n")
  string(JOIN "," folders ${dirs})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTABLE=${DORVANE_FENCE_TABLE} -DFOLDERS=${folders} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -DBINARY_DIR=${CMAKE_BINARY_DIR} -DINCLUDE_ROOTS=${DORVANE_INCLUDE_ROOTS} -DWORK_DIR=${work}
            -DOBJECTS=${objects} ${ninja}
            -DLIBRARY=$<TARGET_FILE:${target}> -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckLayerFence.cmake
    COMMENT "Checking that ${target} opened no file above its layer"
    VERBATIM)
endfunction()

function(dorvane_layer_fence)
  get_property(entries GLOBAL PROPERTY DORVANE_FENCE_ENTRIES)
  list(REMOVE_DUPLICATES entries)
  string(JOIN "\n" text ${entries})
  file(WRITE ${DORVANE_FENCE_TABLE}.new "${text}\n")
  file(COPY_FILE ${DORVANE_FENCE_TABLE}.new ${DORVANE_FENCE_TABLE} ONLY_IF_DIFFERENT)
endfunction()
