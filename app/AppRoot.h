#pragma once
// The composition root: the one module that knows every scene and the server link,
// and hands them to the floors below.

namespace app_root {

// Everything below, once before GameApp is built (again is harmless).
void install();
// Each scene's factory on the road.
void installScenes();
// GameApp's making and dropping of the server link (ServerLink.cpp).
void installLinkHooks();

}  // namespace app_root
