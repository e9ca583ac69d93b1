#include "shop/ChargeNatives.h"

#include <functional>

#include "engine/Director.h"
#include "engine/Jni.h"
#include "net/SceneHandlers.h"
#include "shop/CCsceneCharge.h"

namespace natives {
namespace {
void onChargeLayer(std::function<void(CCsceneCharge&)> work) {
  eng::Director::shared().postToFrameThread([work = std::move(work)] {
    if (auto* layer = FindSceneLayer<CCsceneCharge>(kTagChargeLayer)) work(*layer);
  });
}
}  // namespace

void billingOnPurchase(const std::string& a, const std::string& b) {
  onChargeLayer([a, b](CCsceneCharge& l) { l.OnPurchase(a, b); });
}
void billingOnConsume(const std::string& result) {
  onChargeLayer([result](CCsceneCharge& l) { l.OnConsume(result); });
}
void billingCancel() {
  onChargeLayer([](CCsceneCharge& l) { l.callback_android_BillingCancel(); });
}
void billingOnGetRemainTranction(const std::string& a, const std::string& b) {
  onChargeLayer([a, b](CCsceneCharge& l) { l.OnGetRemainTranction(a, b); });
}
void billingOnGetRemainTranctionFinsh() {
  onChargeLayer([](CCsceneCharge& l) { l.OnGetRemainTranctionFinsh(); });
}

}  // namespace natives

#ifdef ZD_HAVE_JNI
namespace {
std::string text(JNIEnv* env, jstring s) { return env ? eng::jni::toText(env, s) : std::string(); }
}  // namespace

extern "C" {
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
