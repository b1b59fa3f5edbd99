#pragma once

// Development builds carry the operations that change player data directly (pasting a player
// state, deleting the player, local-only exchanges), which the developers' console uses. The
// build sets VORTALIS_DEVELOPMENT_BUILD (the CMake option of that name: on, except in the
// "release" preset); compiled without it, an optimised build (NDEBUG) leaves them out and a
// debug build has them.
#ifndef VORTALIS_DEVELOPMENT_BUILD
#ifdef NDEBUG
#define VORTALIS_DEVELOPMENT_BUILD 0
#else
#define VORTALIS_DEVELOPMENT_BUILD 1
#endif
#endif
