# The main program Quilmere: one static library a subsystem (programs/quilmere/<folder>/,
# `quilmere_<folder>`), each linking only the subsystems below it, so that the link graph
# states the layers; tests/architecture holds the includes to the same order. The program
# module QUILMERE.EXE is every library whole plus its entry point (foundation/*_winmain.cpp),
# built as a host shared object under its DOS name. `quilmere_parts` stands for all of them,
# for the tests that drive the whole program's modules.
#
# quilmere_subsystem(<folder> [PUBLIC <folder>...] [PRIVATE <folder>...]): the library of one
# folder; PUBLIC the folders its headers include, PRIVATE those only its sources include.
function(quilmere_subsystem folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/programs/quilmere/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_winmain\\.cpp$")
  add_library(quilmere_${folder} STATIC ${sources})
  # The subsystems name each other from the program's folder ("view/vpo_panel.h"); the
  # applet interface is found from programs/; the platform only through its API headers.
  target_include_directories(quilmere_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/programs/quilmere ${PROJECT_SOURCE_DIR}/programs)
  target_link_libraries(quilmere_${folder} PUBLIC platform programs_shared)
  foreach(below ${arg_PUBLIC})
    target_link_libraries(quilmere_${folder} PUBLIC quilmere_${below})
  endforeach()
  foreach(below ${arg_PRIVATE})
    target_link_libraries(quilmere_${folder} PRIVATE quilmere_${below})
  endforeach()
endfunction()

# Lowest first.
quilmere_subsystem(services)
quilmere_subsystem(filesystem PUBLIC services)
quilmere_subsystem(icons      PUBLIC services PRIVATE filesystem)
quilmere_subsystem(notes      PUBLIC services filesystem PRIVATE icons)
quilmere_subsystem(skin       PUBLIC services)
quilmere_subsystem(view       PUBLIC services filesystem PRIVATE icons)
quilmere_subsystem(operations PUBLIC services filesystem PRIVATE icons notes view)
quilmere_subsystem(shell      PUBLIC services PRIVATE filesystem icons skin view)
quilmere_subsystem(panels     PUBLIC services filesystem operations PRIVATE icons view)
quilmere_subsystem(dialogs    PUBLIC services filesystem skin PRIVATE notes view panels)
quilmere_subsystem(foundation PUBLIC services filesystem panels PRIVATE icons notes view operations shell dialogs)
# Icon files hold PNG images since the 256-pixel size (icons/idb_png.cpp).
find_package(PNG REQUIRED)
target_link_libraries(quilmere_icons PRIVATE PNG::PNG)

set(QUILMERE_SUBSYSTEMS services filesystem icons notes skin view operations shell panels dialogs foundation)
set(quilmere_libraries)
foreach(folder ${QUILMERE_SUBSYSTEMS})
  list(APPEND quilmere_libraries quilmere_${folder})
endforeach()
add_library(quilmere_parts INTERFACE)
target_link_libraries(quilmere_parts INTERFACE ${quilmere_libraries})

file(GLOB quilmere_entry CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/programs/quilmere/foundation/*_winmain.cpp)
add_library(quilmere MODULE ${quilmere_entry})
target_link_libraries(quilmere PRIVATE quilmere_parts platform)
# Each library whole, also where it comes in as another one's dependency.
string(REPLACE ";" "," quilmere_whole "${quilmere_libraries}")
set_property(TARGET quilmere PROPERTY LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${quilmere_whole}")
set_target_properties(quilmere PROPERTIES PREFIX "" OUTPUT_NAME "QUILMERE" SUFFIX ".EXE")
# The pictures drawn by tools/art at build time, the strings and dialogs of every subsystem.
brightfell_target_module_resources(quilmere quilmere)
