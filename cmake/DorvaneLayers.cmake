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
# climbs with "..", nor a Qt Widgets header, which lies beside Qt Core's in the
# same include folder. Every folder a library compiles is recorded with the
# folders it may see; dorvane_layer_fence() checks each source against that list
# before any library builds.
function(dorvane_fence_record target)
  get_target_property(sources ${target} SOURCES)
  set(dirs)
  foreach(source IN LISTS sources)
    get_filename_component(dir ${source} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    list(APPEND dirs ${rel})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set_property(GLOBAL APPEND PROPERTY DORVANE_FENCE_TARGETS ${target})
  string(JOIN "," seen ${ARGN})
  foreach(dir IN LISTS dirs)
    set_property(GLOBAL APPEND PROPERTY DORVANE_FENCE_ENTRIES "${dir}=${seen}")
  endforeach()
endfunction()

function(dorvane_layer_fence)
  get_property(entries GLOBAL PROPERTY DORVANE_FENCE_ENTRIES)
  list(REMOVE_DUPLICATES entries)
  set(table ${CMAKE_BINARY_DIR}/layer_fence.txt)
  string(JOIN "\n" text ${entries})
  file(WRITE ${table}.new "${text}\n")
  file(COPY_FILE ${table}.new ${table} ONLY_IF_DIFFERENT)
  set(checked)
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "=.*" "" dir "${entry}")
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND checked ${files})
  endforeach()
  get_target_property(widgets_dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  set(stamp ${CMAKE_BINARY_DIR}/layer_fence.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DTABLE=${table}
            "-DWIDGETS_DIRS=${widgets_dirs}" -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayerFence.cmake
    DEPENDS ${checked} ${table} ${CMAKE_SOURCE_DIR}/cmake/CheckLayerFence.cmake
    COMMENT "Checking that no include reaches up a layer"
    VERBATIM)
  add_custom_target(dorvane_layer_fence DEPENDS ${stamp})
  get_property(targets GLOBAL PROPERTY DORVANE_FENCE_TARGETS)
  foreach(target IN LISTS targets)
    add_dependencies(${target} dorvane_layer_fence)
  endforeach()
endfunction()
