# Helpers shared by the build files of the tree.

# brightfell_test_folder(NAME [LIBS...]): one GoogleTest executable from every *_test.cpp of
# the current folder, linked with the platform's objects and the given libraries, registered
# with CTest.
function(brightfell_test_folder name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE brightfell_test_support GTest::gtest_main ${ARGN})
  brightfell_link_platform_internal(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/tests
    ${PROJECT_SOURCE_DIR}/tests/programs/quilmere ${PROJECT_SOURCE_DIR}/tests/programs)
  target_compile_definitions(${name} PRIVATE
    BRIGHTFELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BRIGHTFELL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "BRIGHTFELL_DISPLAY=headless" TIMEOUT 120)
endfunction()

# brightfell_add_subdirectories(): add every direct subfolder that has a CMakeLists.txt.
function(brightfell_add_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# brightfell_reserve_run_path(<target>): a host program that a machine holds a copy of gets
# a run path padded with slashes to 512 bytes ("$ORIGIN////..."), so that the copy's run
# path can be set to the library folder when it is installed into a machine
# (platform/kernel/elf_runpath.h).
function(brightfell_reserve_run_path target)
  string(REPEAT "/" 505 padding)
  set_target_properties(${target} PROPERTIES BUILD_RPATH "$ORIGIN${padding}" INSTALL_RPATH "$ORIGIN${padding}")
endfunction()

# brightfell_link_platform_internal(<target>): links the platform's objects themselves into
# an executable that reaches the platform's internals (a test, benchmark, build tool or fuzz
# target), since libplatform.so exports the API only. The executable exports the API's names
# in turn and comes first when a module's names are looked up, so that the program modules
# it loads call this one platform. libplatform.so is loaded beside it all the same: the
# modules name it and find it already loaded, as in a session, but none of its code runs.
function(brightfell_link_platform_internal target)
  set(api_list ${PROJECT_BINARY_DIR}/platform/platform_api.dynlist)
  target_link_libraries(${target} PRIVATE platform_objects platform)
  # Kept although no name of the executable needs it (the linker leaves such libraries out).
  target_link_options(${target} PRIVATE "LINKER:--no-as-needed" "LINKER:--dynamic-list=${api_list}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${api_list})
endfunction()
