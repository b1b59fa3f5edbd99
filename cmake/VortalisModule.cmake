# Every folder of engine/ and src/ that holds code is a module: a static library made of the
# .cpp files directly inside it. Its tests live in the mirrored folder under tests/ and become
# one test binary, whose every test runs in a process of its own (gtest_discover_tests), so
# single instances cannot leak state from one test into the next.

# Adds every sub-folder that has a CMakeLists.txt, so a new module needs no edit elsewhere.
function(vortalis_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# vortalis_module(NAME [RECURSE] [DEPS target...] [TEST_DEPS target...])
# RECURSE: the module also takes the .cpp files of its sub-folders (one subsystem whose classes
# are grouped in folders but depend on one another), and its tests from the mirrored sub-folders.
function(vortalis_module name)
  cmake_parse_arguments(M "RECURSE" "" "DEPS;TEST_DEPS" ${ARGN})
  if(M_RECURSE)
    set(glob_kind GLOB_RECURSE)
  else()
    set(glob_kind GLOB)
  endif()
  file(${glob_kind} sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE vortalis_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()

  # A module folder may hold further module folders (utils/ and utils/sounds/).
  if(NOT M_RECURSE)
    vortalis_add_subdirectories()
  endif()

  if(NOT VORTALIS_BUILD_TESTS)
    return()
  endif()
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(${glob_kind} tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${relative}/*.cpp)
  if(tests)
    set(test_target test_${name})
    add_executable(${test_target} ${tests})
    target_link_libraries(${test_target} PRIVATE ${name} ${M_TEST_DEPS} vortalis_test_support vortalis_warnings)
    gtest_discover_tests(${test_target} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 120)
  endif()
endfunction()
