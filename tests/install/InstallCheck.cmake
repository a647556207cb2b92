# Installs the build into a fresh prefix and checks what a desktop needs there:
# the program, its share folder, a valid desktop entry and valid AppStream
# metainfo. Run by CTest with -DBUILD_DIR=... -DWORK_DIR=...
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(desktop ${WORK_DIR}/share/applications/org.dorvane.Dorvane.desktop)
set(metainfo ${WORK_DIR}/share/metainfo/org.dorvane.Dorvane.metainfo.xml)
foreach(f bin/Dorvane share/Dorvane/ruq.mdb share/Dorvane/blank.mdb share/Dorvane/help/index.html)
  if(NOT EXISTS ${WORK_DIR}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
foreach(f ${desktop} ${metainfo})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

execute_process(COMMAND desktop-file-validate ${desktop} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${rc}\n${out}")
endif()
execute_process(COMMAND appstreamcli validate --no-net ${metainfo} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${rc}\n${out}")
endif()

# The entry starts the installed program and shows the main window's icon.
file(STRINGS ${desktop} exec REGEX "^Exec=")
file(STRINGS ${desktop} icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=Dorvane" OR NOT icon STREQUAL "Icon=x-office-calendar")
  message(FATAL_ERROR "desktop entry: ${exec} ${icon}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
