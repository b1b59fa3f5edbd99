// Built with an engine module's include path only, by the test "Engine.CannotIncludeTheGame":
// the engine's own header is found and the game's is not, so this file must fail to compile.
#include "engine/core/Value.h"
#include "utils/Debug.h"
