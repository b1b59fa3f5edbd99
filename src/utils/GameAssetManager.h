#pragma once

// The asset manager lives with its groups and download manager in utils/assets/; include
// "utils/assets/GameAssetManager.h" (and link vortalis_assets). This name stays for code written
// against the earlier facade.
#include "utils/assets/GameAssetManager.h"
