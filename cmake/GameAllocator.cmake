# The programs that play battles (the game, its server, the battle runner and the benchmarks that
# measure them) allocate through mimalloc: a battle makes and frees tens of thousands of small
# objects, and the system allocator's own bookkeeping was about a tenth of a battle's work.
# Sanitizer builds keep the allocator the sanitizer brings.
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

# Links `target` with the game's allocator, where the build has it.
function(vortalis_game_allocator target)
  if(VORTALIS_MIMALLOC AND TARGET mimalloc)
    target_link_libraries(${target} PRIVATE mimalloc)
  endif()
endfunction()
