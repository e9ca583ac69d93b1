#pragma once
// The top-up scene: play energy and gold for medals, medals for money through the
// store. Three tabbed panels of up to five products from the catalogue (6/0); the
// close button returns to the scene the opener named in `m_nChargeReturn`.
#include <string>

#include "core/DeviceInfo.h"
#include "engine/Layer.h"
#include "net/CRequestTracker.h"
#include "net/SceneHandlers.h"

namespace eng {
class Label;
}

class CCsceneCharge : public eng::Layer, public ChargeAnswers, public RequestWaiter {
 public:
  static constexpr int kTagLayer = 15;
  static constexpr int kTagBackground = 1;
  static constexpr int kTagDim = 41;
  static constexpr int kTagPanel = 10;        // + tab
  static constexpr int kTagProducts = 1000;   // + tab, inside the panel
  static constexpr int kTagTabs = 2000;       // three tabs and the close button
  static constexpr int kTagGold = 1341;
  static constexpr int kTagMedals = 1342;
  static constexpr int kTagAmount = 1200;     // + slot
  static constexpr int kTagPrice = 1210;      // + slot
  static constexpr int kSlots = 5;
  static constexpr int kPopupZ = 3000000;

  // Opens on `m_nChargeTab`; a report the server refused earlier is retried here.
  static eng::Scene* scene();
  static CCsceneCharge* create();
  ~CCsceneCharge() override;
  const char* className() const override { return "CCsceneCharge"; }

  // --- catalogue and tabs ---
  void _runScene() override;
  void showMenuButton();
  int GetCurrentTab() const override;
  int getChosenSlot() const { return m_nSlot; }
  bool isBuying() const { return m_bBuying; }
  bool isReporting() const { return m_bReporting; }
  void UIButtonChargeBulletCllback(eng::Ref* sender);
  void UIButtonGoldBulletCllback(eng::Ref* sender);
  void UIButtonMedalBulletCllback(eng::Ref* sender);
  void UIButtonCloseBulletCllback(eng::Ref* sender);
  // Product buttons by tab and slot.
  void UIButtonSelectCharge0BulletCllback(eng::Ref*) { selectProduct(0, 0); }
  void UIButtonSelectCharge1BulletCllback(eng::Ref*) { selectProduct(0, 1); }
  void UIButtonSelectCharge2BulletCllback(eng::Ref*) { selectProduct(0, 2); }
  void UIButtonSelectCharge3BulletCllback(eng::Ref*) { selectProduct(0, 3); }
  void UIButtonSelectCharge4BulletCllback(eng::Ref*) { selectProduct(0, 4); }
  void UIButtonSelectCharge0GoldCllback(eng::Ref*) { selectProduct(1, 0); }
  void UIButtonSelectCharge1GoldCllback(eng::Ref*) { selectProduct(1, 1); }
  void UIButtonSelectCharge2GoldCllback(eng::Ref*) { selectProduct(1, 2); }
  void UIButtonSelectCharge3GoldCllback(eng::Ref*) { selectProduct(1, 3); }
  void UIButtonSelectCharge4GoldCllback(eng::Ref*) { selectProduct(1, 4); }
  void UIButtonSelectCharge0MedalCllback(eng::Ref*) { selectProduct(2, 0); }
  void UIButtonSelectCharge1MedalCllback(eng::Ref*) { selectProduct(2, 1); }
  void UIButtonSelectCharge2MedalCllback(eng::Ref*) { selectProduct(2, 2); }
  void UIButtonSelectCharge3MedalCllback(eng::Ref*) { selectProduct(2, 3); }
  void UIButtonSelectCharge4MedalCllback(eng::Ref*) { selectProduct(2, 4); }

  // --- play energy and gold for medals ---
  void charge_bullet(int slot);
  void charge_Gold(int slot);
  void OkChargeBulletPopUpCallback(eng::Ref* sender);
  void OkGoToChargeMedalPopUpCallback(eng::Ref* sender);
  void ClosePopUpCallback(eng::Ref* sender);
  void removePoPup();
  void ChargeBulletHttpRequestCompleted(int result) override;

  // --- medals through the store ---
  void charge_Medal(int slot);
  void OkChargeMedalPopUpCallback(eng::Ref* sender);
  void BuyMedalOnNewHttpRequestCompleted();
  void ConfirmBuyMedalOnNewHttpRequestCompleted();
  void chargeMedalHttpRequestCompleted(int result) override;
  void resetBuyingSyste();
  void callback_android_BillingCancel();
  void billingFaileReplaceSceneCallback();
  void billingFaileReplaceSceneCallbackPopUpCallback(eng::Ref* sender);
  void billingFinshCallbackPopUpCallback(eng::Ref* sender);
  void replaceChargeScene(eng::Ref* sender);
  // The version popup (text 35); its OK ends the process.
  void upgrade_this_app();
  void returnVerUpPopUpCallback(eng::Ref* sender);
  void loadDeviceInfo();
  const DeviceInfo& deviceInfo() const { return m_device; }
  // Store activity natives; the purchase and remaining-transaction reports change nothing.
  void OnPurchase(const std::string&, const std::string&) {}
  void OnConsume(const std::string&) {}
  void OnGetRemainTranction(const std::string&, const std::string&) {}
  void OnGetRemainTranctionFinsh() {}

  // --- timers and notifications ---
  void SceneTick(float dt);
  void SelfTick(float dt);
  void setTime(float dt);
  int getTime() const { return m_nSeconds; }
  void recv(float dt);
  void DeConnectHttpProtocol();
  void pauseGameSceneNotification(const eng::Payload& payload);
  void resumeGameSceneNotification(const eng::Payload& payload);
  void PellmarkBullingOnInitializeSuccessNotification(const eng::Payload&) {}
  void PellmarkBullingFailNotification(const eng::Payload& payload);
  void PellmarkBullingGetRemainTransactionsSuccessNotification(const eng::Payload&) {}
  void NotificatonOnPurchaseNotification(const eng::Payload&) {}
  void NotificatonPellmarkBullingOnConsumeItems(const eng::Payload&) {}
  void NotificatonNotificatonOnGetRemainTranction(const eng::Payload&) {}
  void NotificatonNotificatonOnGetRemainTranctionFinsh(const eng::Payload&) {}

  // Kept from earlier versions of the game; nothing calls them.
  void errorPellmarkServer();
  // No catalogue: the generic message, whose OK goes back. A purchase with no answer: the
  // generic message, whose OK rebuilds the scene (a store report waits for the next try).
  void onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) override;
  void replaceClosePopUpCallback(eng::Ref* sender);
  void errorToken();
  void errorTokenPopUpCallback(eng::Ref* sender);
  void scanTick(float) {}
  // Standard Base64; the decoder skips what is not in the alphabet, stops at '=' and
  // writes at most `length` bytes, returning how many it wrote.
  static std::string base64_encode(const unsigned char* data, unsigned int length);
  static int base64_decode(const std::string& text, unsigned char* out, int length);
  void CancelOnNewHttpRequestCompleted() {}
  void ConsumeBuyMedalOnNewHttpRequestCompleted() {}
  void ReConfirmBuyMedalOnNewHttpRequestCompleted() {}

  void keyBackClicked() override {}

 private:
  CCsceneCharge() = default;
  bool init();
  static eng::Scene* rebuilt();
  void selectTab(int tab);
  void selectProduct(int tab, int slot);
  void addPanels();
  void fillSlotLabels();
  void confirmPopup(const std::string& text, eng::MenuSel onOk);
  // Bullets (tab 0) or gold (tab 1) bought with medals: the shortage text, or the price
  // question (oneText at a price of one medal, manyText above).
  void askMedalCharge(int tab, int slot, int shortText, int oneText, int manyText);
  void resultPopup(int textId, eng::MenuSel onOk, bool overlay, float textTop);
  void disableMenus();
  void leave();  // to the scene `m_nChargeReturn` names
  void refreshMedals();
  void watchStore();
  // Back from the store with no result: the panels work again unless something still comes.
  bool storeLeftNothing() const;
  int listOfTab() const { return m_nTab < 2 ? m_nTab : 2; }

  int m_nTab = 0;
  int m_nSlot = 0;
  int m_nSeconds = 0;
  bool m_bCatalogue = false;
  bool m_bBuying = false;     // a store purchase of this scene is under way
  bool m_bReporting = false;  // a store purchase is being reported to the game server
  std::string m_strBuyingPayload;
  std::string m_strReportPayload;
  DeviceInfo m_device;
};
