/*
 * Passes the store's five callbacks on to the CCsceneCharge layer through one shared helper, which
 * queues each as a task.
 */
#include "shop/ChargeNatives.h"

#include <functional>

#include "engine/Director.h"
#include "net/SceneHandlers.h"
#include "shop/CCsceneCharge.h"

namespace natives {
namespace {
void onChargeLayer(std::function<void(CCsceneCharge&)> work) {
  eng::Director::shared().postToFrameThread([work = std::move(work)] {
    // The layer is looked up when the task runs, not when it is queued, so a layer gone by then
    // just drops the call.
    if (auto* layer = FindSceneLayer<CCsceneCharge>(kTagChargeLayer)) work(*layer);
  });
}
}  // namespace

void billingOnPurchase(const std::string& a, const std::string& b) {
  // Captured by copy, because the caller's strings may be gone when the task runs.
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
