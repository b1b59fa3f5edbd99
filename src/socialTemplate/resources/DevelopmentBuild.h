#pragma once

// Development builds carry the operations that change player data directly (pasting a player
// state, deleting the player, local-only exchanges), which the developers' console uses. A
// release build (NDEBUG) leaves them out unless VORTALIS_DEVELOPMENT_BUILD=1 is defined; a
// debug build has them unless it is defined to 0.
#ifndef VORTALIS_DEVELOPMENT_BUILD
#ifdef NDEBUG
#define VORTALIS_DEVELOPMENT_BUILD 0
#else
#define VORTALIS_DEVELOPMENT_BUILD 1
#endif
#endif
