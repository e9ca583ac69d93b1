#pragma once
// The road from the library load to the first scene, as the Java side drives it.
#include "core/GameAppLaunch.h"

namespace startup {
// The renderer start-up native: the first call builds the game, later calls
// restore what a lost GL context took.
void rendererInit(int width, int height);
// One frame of the renderer's draw call.
void rendererFrame(float dt);
// Whether the first renderer call built the game.
bool gameBuilt();
}  // namespace startup
