# The main program Quilmere. Its subsystems (foundation/, services/, filesystem/, ...) are one
# static library, `quilmere_parts`, so that the tests reach every module through its own
# interface; the program module QUILMERE.EXE is that library plus its entry point
# (foundation/*_winmain.cpp), built as a host shared object under its DOS name.
set(QUILMERE_FOLDERS foundation services filesystem notes icons operations shell panels view dialogs)
set(quilmere_sources)
foreach(folder ${QUILMERE_FOLDERS})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/programs/quilmere/${folder}/*.cpp)
  list(APPEND quilmere_sources ${found})
endforeach()
set(quilmere_entry ${quilmere_sources})
list(FILTER quilmere_entry INCLUDE REGEX "_winmain\\.cpp$")
list(FILTER quilmere_sources EXCLUDE REGEX "_winmain\\.cpp$")

if(quilmere_sources)
  add_library(quilmere_parts STATIC ${quilmere_sources})
  target_include_directories(quilmere_parts PUBLIC ${PROJECT_SOURCE_DIR}/programs/quilmere ${PROJECT_SOURCE_DIR}/programs ${PROJECT_SOURCE_DIR})
  target_link_libraries(quilmere_parts PUBLIC platform)
  target_link_libraries(quilmere_parts PUBLIC programs_shared)
  # Icon files hold PNG images since the 256-pixel size (icons/idb_png.cpp).
  find_package(PNG REQUIRED)
  target_link_libraries(quilmere_parts PRIVATE PNG::PNG)
endif()

if(quilmere_entry AND TARGET quilmere_parts)
  add_library(quilmere MODULE ${quilmere_entry})
  target_link_libraries(quilmere PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,quilmere_parts>" platform)
  set_target_properties(quilmere PROPERTIES PREFIX "" OUTPUT_NAME "QUILMERE" SUFFIX ".EXE")
  # The pictures drawn by tools/art at build time, the strings and dialogs of every subsystem.
  brightfell_target_module_resources(quilmere quilmere)
endif()
