/*
 * Carries calls from Java into the game: the exports turn JNI types into plain C++ values and
 * forward them to functions that hold the behaviour. Payment results, the scene change and both
 * exit steps are queued to the frame thread; those that need GameApp look it up when the queued
 * work runs and do nothing without one. Start-up, drawing, pause and resume run directly in the
 * calling thread. The exports are compiled only with ZD_HAVE_JNI.
 */
#include "app/Natives.h"

#include "app/GameAppStartup.h"
#include "core/GameApp.h"
#include "core/SceneRoad.h"
#include "engine/Director.h"
#include "engine/Jni.h"
#include "engine/Log.h"
#include "shop/ChargeNatives.h"
#include "shop/ChargePurchase.h"

namespace natives {
namespace {
void onFrameThread(std::function<void()> work) { eng::Director::shared().postToFrameThread(std::move(work)); }
}  // namespace

void resultNoPayloadInAppPayment(int result) { eng::log("resultNoPayloadInAppPayment() result : %d", result); }

void resultInAppPayment(int result, const std::string& purchaseData) {
  eng::log("resultInAppPayment() C FUNC CALL s");
  // Purchase data is a store receipt: its length only.
  eng::log("resultInAppPayment() C FUNC CALL result : %d, purchaseData of %zu chars", result, purchaseData.size());
  // Only result 0 together with the text "fail" goes on to set the payment state. Result 0 with a
  // receipt returns here, and so does result 1 with "fail".
  if (result != 0 || purchaseData != "fail") return;
  onFrameThread([] {
    if (GameApp* app = GameApp::shared()) app->m_nPaymentState = 2;
  });
}

void resultInAppConsume(bool success, const std::string& result) {
  eng::log("TavJniUse::resultInAppConsume - bSuccess: %s, result of %zu chars", success ? "true" : "false",
           result.size());
  // Captures copies: the caller's string is a temporary that is gone once the native returns,
  // while this work runs later.
  onFrameThread([success, result] {
    if (GameApp* app = GameApp::shared()) {
      // Both fields are written for a failure too, so they describe the latest answer; only a
      // success goes on to consumePurchase.
      app->m_bConsumeOk = success ? 1 : 0;
      app->m_strConsumeResult = result;
      // Saved at once: a consumed purchase must reach the game server even if the process ends first.
      if (success) charge::consumePurchase(*app, result);
    }
  });
}

void resultYetNotConsumeItem(bool is, const std::string& result) {
  eng::log("TavJniUse::resultYetNotConsumeItem - bIs: %s, result of %zu chars", is ? "true" : "false",
           result.size());
}

void callRankingScene() {
  eng::log("callRankingScene");
  // Lobby is the id AppRoot binds to CCsceneRankingScene, which is why a call named for the
  // ranking goes there.
  onFrameThread([] { road::goTo(road::SceneId::Lobby); });
}

void exitGame() {
  onFrameThread([] {
    // Tested when the work runs, not when it is queued. The pointer is null until the first sized
    // rendererInit, so an earlier exit request does nothing.
    if (g_pGameApp) g_pGameApp->cJavaExit();
  });
}

void gameExitFinished() {
  // Ends the director without going through GameApp, so unlike exitGame it also takes effect when
  // no game was built.
  onFrameThread([] { eng::Director::shared().end(); });
}

void enterBackground() {
  // Not queued: the application has handled the pause by the time this returns to Java.
  if (GameApp* app = GameApp::shared()) app->applicationDidEnterBackground();
}

void enterForeground() {
  if (GameApp* app = GameApp::shared()) app->applicationWillEnterForeground();
}

}  // namespace natives

#ifdef ZD_HAVE_JNI
namespace {
// Makes the C++ copy while the native call is still running, because a jstring argument is a local
// reference that ends with the call. Without an env the result is an empty string.
std::string text(JNIEnv* env, jstring s) { return env ? eng::jni::toText(env, s) : std::string(); }
}  // namespace

extern "C" {

// The VM calls this when the library loads, before any export below can run. It keeps the VM and
// not an env, since an env belongs to one thread. The returned number must be a JNI version the VM
// supports, or the load fails.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  if (vm) eng::jni::setJavaVM(vm);
  return JNI_VERSION_1_4;
}

// Engine renderer and activity.
JNIEXPORT void JNICALL Java_org_zdengine_lib_EngineRenderer_nativeInit(JNIEnv*, jclass, jint w, jint h) {
  startup::rendererInit(w, h);
}
JNIEXPORT void JNICALL Java_org_zdengine_lib_EngineRenderer_nativeRender(JNIEnv*, jclass) {
  // The step is the interval the director reports, not time measured between draws. If it reports
  // 1/60 s, a draw that comes late still passes 1/60 s.
  startup::rendererFrame(static_cast<float>(eng::Director::shared().getAnimationInterval()));
}
JNIEXPORT void JNICALL Java_org_zdengine_lib_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
  natives::enterBackground();
}
JNIEXPORT void JNICALL Java_org_zdengine_lib_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
  natives::enterForeground();
}
JNIEXPORT void JNICALL Java_org_zdengine_lib_EngineActivity_nativeGameExitFinished(JNIEnv*, jclass) {
  natives::gameExitFinished();
}
// Exported although it does nothing: calling a Java native method that has no matching symbol
// throws UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_org_zdengine_lib_EngineActivity_nativeDeviceTokenPosted(JNIEnv*, jclass) {}

// Game activity.
JNIEXPORT void JNICALL Java_com_orv_game_kr_quarvelmain_Quarvel_callRankingScene(JNIEnv*, jclass) {
  natives::callRankingScene();
}
JNIEXPORT void JNICALL Java_com_orv_game_kr_quarvelmain_Quarvel_Exit(JNIEnv*, jclass) { natives::exitGame(); }

// Bridge class, both editions of the app.
#define ZD_BRIDGE_NATIVES(prefix)                                                                         \
  JNIEXPORT void JNICALL prefix##resultNoPayloadInAppPayment(JNIEnv*, jclass, jint result) {              \
    natives::resultNoPayloadInAppPayment(result);                                                          \
  }                                                                                                        \
  JNIEXPORT void JNICALL prefix##resultInAppPayment(JNIEnv* env, jclass, jint result, jstring data) {     \
    natives::resultInAppPayment(result, text(env, data));                                                  \
  }                                                                                                        \
  JNIEXPORT void JNICALL prefix##resultInAppConsume(JNIEnv* env, jclass, jboolean ok, jstring result) {   \
    natives::resultInAppConsume(ok == JNI_TRUE, text(env, result));                                        \
  }                                                                                                        \
  JNIEXPORT void JNICALL prefix##resultYetNotConsumeItem(JNIEnv* env, jclass, jboolean is, jstring result) { \
    natives::resultYetNotConsumeItem(is == JNI_TRUE, text(env, result));                                   \
  }                                                                                                        \
  JNIEXPORT void JNICALL prefix##gameStartCallback(JNIEnv*, jclass) {}                                     \
  JNIEXPORT void JNICALL prefix##appExit(JNIEnv*, jclass) {}

// The trailing underscore separates class from method, so pasting appExit gives a name ending in
// TavJniMethod_appExit. The VM finds exports by package, class and method name, so each edition's
// package needs its own set.
ZD_BRIDGE_NATIVES(Java_com_orv_game_kr_quarvelmain_TavJniMethod_)
ZD_BRIDGE_NATIVES(Java_com_orv_game_kr_quarvelalt_TavJniMethod_)
#undef ZD_BRIDGE_NATIVES

// Store billing of the game activity.
JNIEXPORT void JNICALL Java_com_orv_game_kr_quarvelmain_Quarvel_nativeBillingOnPurchase(JNIEnv* env, jclass,
                                                                                      jstring a, jstring b) {
  natives::billingOnPurchase(text(env, a), text(env, b));
}
JNIEXPORT void JNICALL Java_com_orv_game_kr_quarvelmain_Quarvel_nativeBillingOnConsume(JNIEnv* env, jclass,
                                                                                     jstring result) {
  natives::billingOnConsume(text(env, result));
}
JNIEXPORT void JNICALL Java_com_orv_game_kr_quarvelmain_Quarvel_nativeBillingCancel(JNIEnv*, jclass) {
  natives::billingCancel();
}
// The spelling is part of the binding: the name must match the Java method letter for letter, so
// neither side can be renamed alone.
JNIEXPORT void JNICALL Java_com_orv_game_kr_quarvelmain_Quarvel_nativeBillingOnGetRemainTranction(JNIEnv* env,
                                                                                                jclass, jstring a,
                                                                                                jstring b) {
  natives::billingOnGetRemainTranction(text(env, a), text(env, b));
}
JNIEXPORT void JNICALL Java_com_orv_game_kr_quarvelmain_Quarvel_nativeBillingOnGetRemainTranctionFinsh(JNIEnv*,
                                                                                                     jclass) {
  natives::billingOnGetRemainTranctionFinsh();
}

}  // extern "C"
#endif
