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
endfunction()

# The sources of one folder, by glob, so that a new file needs no edit here.
function(dorvane_folder_sources out folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
