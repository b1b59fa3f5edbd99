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

# The include root of the engine's modules: a folder whose only entry is a link to engine/.
set(VORTALIS_ENGINE_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/engine-include)
file(MAKE_DIRECTORY ${VORTALIS_ENGINE_INCLUDE_ROOT})
if(NOT EXISTS ${VORTALIS_ENGINE_INCLUDE_ROOT}/engine)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/engine ${VORTALIS_ENGINE_INCLUDE_ROOT}/engine SYMBOLIC)
endif()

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
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(VORTALIS_BUILD_TESTS)
    file(${glob_kind} tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${relative}/*.cpp)
  endif()
  set(nested_modules "")
  if(M_RECURSE)
    # A sub-folder with a CMakeLists.txt of its own is a module of its own (minigames/ holds the
    # battle rules, and minigames/match3/ the board engine): its files and tests stay out of this
    # one, and only the outermost such folders are added here.
    file(GLOB_RECURSE child_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(list ${child_lists})
      get_filename_component(dir ${list} DIRECTORY)
      set(outermost TRUE)
      foreach(other ${child_lists})
        get_filename_component(other_dir ${other} DIRECTORY)
        string(FIND "${dir}/" "${other_dir}/" at)
        if(at EQUAL 0 AND NOT other_dir STREQUAL dir)
          set(outermost FALSE)
        endif()
      endforeach()
      file(RELATIVE_PATH dir_relative ${PROJECT_SOURCE_DIR} ${dir})
      list(FILTER sources EXCLUDE REGEX "^${dir}/")
      list(FILTER tests EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/tests/${dir_relative}/")
      if(outermost)
        list(APPEND nested_modules ${dir})
      endif()
    endforeach()
  endif()
  # The engine knows nothing of the game: its modules see only engine/ (through a folder that
  # holds nothing else), so an include of the game from the engine does not build.
  if(relative MATCHES "^engine(/|$)")
    set(include_roots ${VORTALIS_ENGINE_INCLUDE_ROOT})
  else()
    set(include_roots ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${include_roots})
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE vortalis_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_roots})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()

  # A module folder may hold further module folders (utils/ and utils/sounds/).
  if(M_RECURSE)
    foreach(dir ${nested_modules})
      add_subdirectory(${dir})
    endforeach()
  else()
    vortalis_add_subdirectories()
  endif()

  if(NOT VORTALIS_BUILD_TESTS)
    return()
  endif()
  if(tests)
    set(test_target test_${name})
    add_executable(${test_target} ${tests})
    target_link_libraries(${test_target} PRIVATE ${name} ${M_TEST_DEPS} vortalis_test_support vortalis_warnings)
    gtest_discover_tests(${test_target} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 120)
  endif()
endfunction()
