#include "app/GameAppStartup.h"

#include "app/AppRoot.h"
#include "core/GameApp.h"
#include "core/TavJniUse.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Notification.h"

namespace startup {

bool gameBuilt() { return g_pGameApp != nullptr; }

void rendererInit(int width, int height) {
  eng::Director& director = eng::Director::shared();
  if (gameBuilt()) {
    // The GL context was re-created: nothing of ours to rebuild headless but the
    // notification the engine's own caches listen to.
    eng::log("renderer restart %dx%d", width, height);
    eng::NotificationCenter::shared().post("event_come_to_foreground");
    return;
  }
  // A surface without a size is a view that was never made.
  if (width <= 0 || height <= 0) {
    eng::log("ERROR : no GL view (%dx%d)", width, height);
    return;
  }
  director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
  SetJavaClassPaths();
  app_root::install();
  new GameApp();  // lives for the process; g_pGameApp points at it
  g_pGameApp->run();
}

void rendererFrame(float dt) { eng::Director::shared().stepFrame(dt); }

}  // namespace startup
