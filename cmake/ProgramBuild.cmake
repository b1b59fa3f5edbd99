# How the programs that play battles are built: the game, its server, the battle runner and the
# benchmarks that measure them. Tests and tools link the same libraries the ordinary way.

# They allocate through mimalloc: a battle makes and frees tens of thousands of small objects, and
# the system allocator's own bookkeeping was about a tenth of a battle's work. Sanitizer builds keep
# the allocator the sanitizer brings.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(vortalis_mimalloc_default OFF)
else()
  set(vortalis_mimalloc_default ON)
endif()
option(VORTALIS_MIMALLOC "Link the game's programs with mimalloc" ${vortalis_mimalloc_default})
if(VORTALIS_MIMALLOC)
  find_package(mimalloc 2 CONFIG QUIET)
  if(NOT TARGET mimalloc)
    message(WARNING "mimalloc not found (Debian: libmimalloc-dev): the programs keep the system allocator")
  endif()
endif()

# They are optimised across the libraries when linked: a swap or a battle runs through hundreds of
# small functions of other libraries (the clocks, the dispatchers, the board's accessors) that only
# the link can inline. The objects carry the compiler's intermediate code beside ordinary machine
# code, so a test links them as before instead of optimising the whole game once per test program.
# Optimised GCC builds only: sanitizer, fuzz and debug builds are left as they are.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE MATCHES "^Rel" AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(vortalis_lto_default ON)
else()
  set(vortalis_lto_default OFF)
endif()
option(VORTALIS_LTO "Optimise the game's programs at link time" ${vortalis_lto_default})
if(VORTALIS_LTO)
  add_compile_options(-flto=auto -ffat-lto-objects)
  # Every other program links the machine code. GCC optimises at link time whenever the objects
  # carry intermediate code, and a -fno-lto anywhere on the line wins, so it is left off only
  # where it is wanted.
  add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:VORTALIS_LINK_TIME_OPTIMISED>>>:-fno-lto>")
endif()

# Builds `target` as one of the game's programs, with what the build has of the above.
function(vortalis_game_program target)
  if(VORTALIS_MIMALLOC AND TARGET mimalloc)
    target_link_libraries(${target} PRIVATE mimalloc)
  endif()
  if(VORTALIS_LTO)
    set_target_properties(${target} PROPERTIES VORTALIS_LINK_TIME_OPTIMISED ON)
    target_link_options(${target} PRIVATE -flto=auto)
  endif()
endfunction()
