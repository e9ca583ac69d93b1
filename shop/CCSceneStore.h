#pragma once
// The shop before every battle: equipped weapons with their level-ups, the HP level,
// the items and the prize capsule, the money and play-energy counters and the start
// button. Its sources are split by topic (CCSceneStore<Topic>.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "core/BulletBar.h"
#include "core/DeviceInfo.h"
#include "engine/Layer.h"
#include "engine/TableView.h"
#include "net/CRequestTracker.h"
#include "net/SceneHandlers.h"

class CPacket;
namespace eng {
class Label;
class LabelAtlas;
class Menu;
class MenuItem;
class MenuItemImage;
class ProgressBar;
class Sprite;
}  // namespace eng

class CCSceneStore : public eng::Layer,
                     public eng::TableViewDataSource,
                     public eng::TableViewDelegate,
                     public StoreAnswers,
                     public RequestWaiter {
 public:
  // Tags of the nodes other code and tests reach.
  static constexpr int kTagLayer = 3;
  static constexpr int kTagFrame = 1;
  static constexpr int kTagMenu = 2000;
  static constexpr int kTagStartFrame = 1999;
  static constexpr int kTagTicketCount = 1440;
  static constexpr int kTagGold = 2452;
  static constexpr int kTagMedals = 2451;
  static constexpr int kTagItemPrice = 2460;
  static constexpr int kTagItemDesc = 2464;
  static constexpr int kTagHpLevel = 2465;
  static constexpr int kTagHpPoints = 2466;
  static constexpr int kTagHpPrice = 2470;
  static constexpr int kTagFirstCounter = 1400;  // 1400-1404, 1407-1409
  static constexpr int kTagArrowMain = 2654;
  static constexpr int kTagArrowSecond = 2655;
  static constexpr int kTagNewBadge = 12651;
  static constexpr int kTagFirstHint = 2651;  // doctor's arrows 2651-2653
  static constexpr int kTagWaitOverlay = 45;
  static constexpr int kTagWaitBackground = 386;
  static constexpr int kTagSpend = 115;
  static constexpr int kTagHpMessage = 1002;
  static constexpr int kTagSpeech = 801;
  static constexpr int kTagWeaponTable = 18;
  static constexpr int kTagPopupMenu = 1243;
  // The game start's own popups: not the main menu (2000) nor a stat bar (110).
  static constexpr int kTagStartAskFrame = 2110, kTagStartAskText = 2287, kTagStartAskMenu = 2002;
  static constexpr int kTagStartRefusalFrame = 2111, kTagStartRefusalText = 2288, kTagStartRefusalMenu = 2003;
  // Menu item order of setMenuItemAndScreen (for taps by index).
  enum MenuItemIndex {
    kItemBack,
    kItemChargeBullet,
    kItemChargeGold,
    kItemChargeMedal,
    kItemStart,
    kItemMainFrame,
    kItemSecondFrame,
    kItemSpecialFrame,
    kItemHpFrame,
    kItemChangeMain,
    kItemChangeSecond,
    kItemChangeSpecial,
    kItemLevelUpMain,
    kItemLevelUpSecond,
    kItemLevelUpSpecial,
    kItemLevelUpHp,
    kItemItem0,
    kItemItem1,
    kItemItem2,
    kItemItem3,
    kItemItem7,
    kItemItem8,
    kItemItem9,
    kItemCapsule,
    kItemBuy,
  };

  static eng::Scene* scene();
  static CCSceneStore* create();
  ~CCSceneStore() override;
  const char* className() const override { return "CCSceneStore"; }

  // --- build and main screen ---
  void GetItemListonNewHttpRequestCompleted(eng::Node* sender, void* data);
  void runRealScene();
  void setMenuItemAndScreen();
  void loadDeviceInfo();
  const DeviceInfo& deviceInfo() const { return m_device; }

  // --- timers ---
  void recv(float dt);
  void setTime(float dt);
  int getTime() const { return m_nTime; }
  void SelfTick(float dt);

  // --- navigation and shared closers ---
  void keyBackClicked() override {}
  void UIButtonBackaCllback(eng::Ref* sender);
  void chargeBulletCallback(eng::Ref* sender);
  void chargeGoldCallback(eng::Ref* sender);
  void chargeMedalCallback(eng::Ref* sender);
  void buybullietCallback(eng::Ref* sender);
  void OkGoldBuyPopUpCallback(eng::Ref* sender);
  void OkMedalBuyPopUpCallback(eng::Ref* sender);
  void CancelGoldBuyPopUpCallback(eng::Ref* sender);
  void CancelCapsuleBuyPopUpCallback(eng::Ref* sender);
  void colsePopup();
  void ClosebuybullietCallback(eng::Ref* sender);
  void CloseEquipErrorPopUpCallback(eng::Ref* sender);
  void CloseUpgradePopupCallBack(eng::Ref* sender);
  void CloseErrorPopUpCallback(eng::Ref* sender);
  void UIButtonNullCallback(eng::Ref* sender);
  void UIButtonReplaceSceneCllback(eng::Ref* sender);
  void callbackSprItemMsg(eng::Node* node);
  void callbackSprWeaponMsg(eng::Node* node);
  void callbackSprWeaponLevelUpMsg(eng::Node* node);
  void UIButtonNullLevelUserHPCallback(eng::Ref*) {}
  void weaponPowerUpMaxItemCallback(eng::Ref*) {}
  void weaponRelodTimeUpMaxItemCallback(eng::Ref*) {}
  void weaponBulletUpMaxItemCallback(eng::Ref*) {}
  void EquipWeaponCallback(eng::Ref*) {}
  void GetItemListonNewHttpRequestCompleted_upgrade_end_get_info(eng::Node*, void*) {}
  void pauseGameSceneNotification(const eng::Payload& payload);
  void resumeGameSceneNotification(const eng::Payload& payload);

  // --- error popups ---
  void DeConnectHttpProtocol();
  void errorPellmarkServer();
  void errorToken();
  void upgrade_this_app();
  void DeConnectHttpProtocolPopUpCallback(eng::Ref* sender);
  void replaceClosePopUpCallback(eng::Ref* sender);
  void replaceTokenPopUpCallback(eng::Ref* sender);
  void returnVerUpPopUpCallback(eng::Ref* sender);
  // A refusal whose result the shop does not know: a generic message; OK unlocks the shop.
  void showGenericError();
  // A request that got no usable answer: the wait ends in the generic message; its OK
  // gives back the weapon popup when one is open, the shop's screen otherwise.
  void onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) override;

  // --- game start ---
  void UIButtonStartCallback(eng::Ref* sender);
  void UIButtonStartCallback1(int result) override;
  void callbackStartGame(eng::Node* sender);
  void runGameBulletOnNewHttpRequestCompleted(eng::Node* sender, void* data);
  // What a play takes along, by mode: entries of m_nPlayItem from the item counts.
  static void fillPlayItems(bool stageMode);

  // --- HP level ---
  static constexpr int kHpCap = 50;
  static int hpPrice(int level) { return 200 * level + 100; }
  static int hpPoints(int level) { return (level + 50) * 2; }
  void UIButtonLevelUserHPCallback(eng::Ref* sender);
  // Sends a level-up (2/5) unless one is out; says whether it sent.
  bool SendLevelUP(int weapon, int kind);

  // --- doctor tutorial ---
  void checkDoctor();
  void runDoctor(int step);
  void runDoctorEndCallBack(eng::Node* sender);
  void doctor_menu_4_Callback(eng::Node* sender);
  void runDoctorAllEndCallBack(eng::Node* sender);

  // --- items and the prize capsule ---
  void UIButtonSelectedItem0Callback(eng::Ref* sender);
  void UIButtonSelectedItem1Callback(eng::Ref* sender);
  void UIButtonSelectedItem2Callback(eng::Ref* sender);
  void UIButtonSelectedItem3Callback(eng::Ref* sender);
  void UIButtonSelectedItem7Callback(eng::Ref* sender);
  void UIButtonSelectedItem8Callback(eng::Ref* sender);
  void UIButtonSelectedItem9Callback(eng::Ref* sender);
  // Shows an item's price and description and marks its button.
  void selectedItemMenu(int type);
  void UIButtonBuyItemCallback(eng::Ref* sender);
  void buy_item(int type);
  void UIButtonBuyCapsuleCallback(eng::Ref* sender);
  void OkCapsuleBuyPopUpCallback(eng::Ref* sender);
  void UIButtonUsedCapsuleCallback(eng::Ref* sender);
  void BuyItemOnNewHttpRequestCompleted(uint8_t result, const ST_ITEM_INFO* record) override;
  void BuyCapsuleOnNewHttpRequestCompleted(uint8_t result, const ST_ITEM_INFO* record) override;
  void BuyEndCallbackGetItemListonNewHttpRequestCompleted(eng::Node* sender, const ST_ITEM_INFO* record);
  bool IsCapsulePending() const override { return m_bCapsulePending; }
  void runCapsuleUesed();
  void getCapsuleItemTick(float dt);
  void getCapsuleItemSendServerCallback(eng::Node* sprite);
  void sprCapsuleEffEndCallBack(eng::Node* node);
  void getCapsuleItemSendServerImgRemoveCallback(eng::Node* node);
  // An item-buy effect over the item's button; nothing starts it.
  void ItemBuyAni(int type);
  void sprItemBuyEffEndCallBack(eng::Node* node);
  static constexpr int kCapsuleGold = 10000;

  // --- weapon change popup, buy and equip ---
  void UIButtonChangeMainWeaponPopupCallback(eng::Ref* sender);
  void UIButtonChangeSecWeaponPopupCallback(eng::Ref* sender);
  void UIButtonChangeSpWeaponPopupCallback(eng::Ref* sender);
  void changeWeaponPopup(int tab);
  void closeBuyPopup();
  void CloseBuyPopUpCallback(eng::Ref* sender);
  void UIButtonTableViewWeaponCallback(int id);
  void buyAndEquipWeapon(int id);
  void EquipWeapon(int id);
  void unequipweapon_run(int weapon);
  void unEquip6WeaponCallback(eng::Ref*) { unequipweapon_run(6); }
  void unEquip8WeaponCallback(eng::Ref*) { unequipweapon_run(8); }
#define STORE_WEAPON_IDS(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(8) X(9) X(10) X(11) X(12)
#define STORE_WEAPON_CALLBACKS(N)                                                             \
  void buyAndEquipWeapon##N##Callback(eng::Ref*) { m_nActionWeapon = N, buyAndEquipWeapon(N); } \
  void EquipWeapon##N##Callback(eng::Ref*) { m_nActionWeapon = N, EquipWeapon(N); }             \
  void UIButtonTableViewWeapon##N##Callback(eng::Ref*) { UIButtonTableViewWeaponCallback(N); }
  STORE_WEAPON_IDS(STORE_WEAPON_CALLBACKS)
#undef STORE_WEAPON_CALLBACKS
  void BuyWeaponOnNewHttpRequestCompleted(const WeaponBuyAnswer& answer) override;
  void equipWeaponOnNewHttpRequestCompleted(const EquipAnswer& answer) override;
  void unEquipWeaponOnNewHttpRequestCompleted(const EquipAnswer& answer) { equipWeaponOnNewHttpRequestCompleted(answer); }
  void equipGetWeaponOnNewHttpRequestCompleted(eng::Node* sender, void* data);
  int GetSelectedWeapon() const override { return m_nActionWeapon; }
  // The equipped weapon of each slot kind (0 main, 1 secondary, 2 special), or -1.
  static int equippedWeapon(int slot);
  void selectEquippedWeapons();
  // The stat bar percentages of a weapon at its levels (power, reload, bullets, fourth).
  static int statPercent(int id, int bar);

  // --- level-ups and tier upgrade ---
  void UIButtonLevelUpWeaponType0Callback(eng::Ref* sender);
  void UIButtonLevelUpWeaponType1Callback(eng::Ref* sender);
  void UIButtonLevelUpWeaponType2Callback(eng::Ref* sender);
  void levelUpWeaponPopup(int, int instant, int, int, int);
  void weaponPowerUpItemCallback(eng::Ref* sender);
  void weaponRelodTimeUpItemCallback(eng::Ref* sender);
  void weaponBulletUpItemCallback(eng::Ref* sender);
  void UIButtonUpgradeWeaponType0Callback(eng::Ref* sender);
  void UIButtonUpgradeWeaponType1Callback(eng::Ref* sender);
  void UIButtonUpgradeWeaponType2Callback(eng::Ref* sender) { UIButtonUpgradeWeaponType1Callback(sender); }
  void OkGoToUpgradePopUpCallback(eng::Ref* sender);
  void upgradeOnNewHttpRequestCompleted(uint8_t result, const ST_WEAPON_INFO* record) override;
  void LevelUpWeaponOnNewHttpRequestCompleted(eng::Node* sender, void* data) override;
  static constexpr int kTierPrice = 5000;
  // The stat cap of a tier (3, 6, 9) and whether a weapon of a slot kind is fully raised in a stat.
  static int levelCap(int tier) { return 3 * (tier + 1); }
  static bool statFull(int slotKind, int tier, int level);

  // --- weapon list (one cell) ---
  eng::Size cellSizeForTable(eng::TableView* table) override;
  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(eng::TableView* table) override;
  void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

  // --- state (public for the scene's own helpers and tests) ---
  int m_nTime = 0;
  bool m_bPopupOpen = false;
  bool m_bReady = false;
  int m_nSelectedItem = 0;
  bool m_bCapsulePending = false;
  bool m_bHpLevelPending = false;
  bool m_bLevelUpSent = false;
  int m_nDoctorStep = 0;
  int m_nSelWeapon[3] = {};
  int m_nWeaponTab = 0;
  bool m_bWeaponPopupOpen = false;
  int m_nCapsulePrize = 0;
  int m_nShownCount[8] = {};
  int m_nActionWeapon = 0;
  bool m_bEquipRequest = false;  // the pending 2/7 equips (true) or unequips
  int m_nLevelUpKind = 0;
  int m_lTicketSlotCopy[5] = {};
  bool m_bEquipped[13] = {};
  bool m_bWeaponBusy = false;

 private:
  CCSceneStore() = default;
  bool init();
  // Builds the menu's buttons; split out so the table of buttons stays readable.
  void addWeaponButtons(std::vector<eng::MenuItem*>& items);
  void raiseStat(int shopKind);
  void askUpgrade(int panel);
  void lockWeaponPopup();
  void unlockWeaponPopup();
  void showShortagePopup(int textId, eng::MenuSel ok, const std::string& text = "");
  void showNotOwnedPopup();
  void showLevelUpRefusal(int textId);
  void addStatBar(const char* picture, float x, float y, int percent, int tag, float duration, bool next);
  void addPopupLabel(const std::string& text, float size, eng::Vec2 anchor, eng::Color3B colour, float x, float y,
                     int tag);
  // A button of the shop's menus and popups, placed by its centre.
  static eng::MenuItemImage* button(const std::string& normal, const std::string& pressed, eng::Ref* target,
                                    eng::MenuSel sel);
  // Locks the shop's menu and lays the dim overlay and the popup's frame over the screen.
  void openPopupFrame(const std::string& framePicture, int dimTag, int frameTag);
  // A popup's gold and medal top-up buttons, side by side at height y above the centre.
  void addTopUpButtons(std::vector<eng::MenuItem*>& items, float y);
  void showMessage(const char* picture, int tag, eng::CallNodeSel end);
  void refreshCounters(const int counts[8]);
  void showTicketSpend(bool stage);
  void updateMoneyLabels();
  void refreshHpPanel();
  void openCharge(int tab);
  bool fromIdleScreen(eng::Ref* sender) const;
  void lock();
  void unlock();
  void removeWaitingScreen();
  void showStartAsk();
  void showStartRefusal();
  void showGoldShort();
  // An item or capsule purchase the server refused: the overlay goes, then the gold shortage or a generic error.
  void refuseItemPurchase(uint8_t result, const char* what);
  void selectItem(int type);
  void hpLevelAnswer(uint8_t result);
  eng::Sprite* placeLoadingIcon(bool turning);
  void removeLoadingIcon();
  void addBlink(eng::Node* node);
  // A blinking arrow; with `byLeft`, x is where its left half ends.
  void addHint(const char* picture, float x, float y, int tag, bool byLeft = false);

  eng::Size m_winSize;
  eng::Size m_visibleSize;
  eng::Vec2 m_visibleOrigin;
  BulletBar m_bulletBar;
  DeviceInfo m_device;
  eng::Menu* m_pMenu = nullptr;
  eng::Label* m_pGold = nullptr;
  eng::Label* m_pMedals = nullptr;
  eng::Label* m_pItemPrice = nullptr;
  eng::Label* m_pItemDesc = nullptr;
  eng::Label* m_pHpLevel = nullptr;
  eng::Label* m_pHpPoints = nullptr;
  eng::Label* m_pHpPrice = nullptr;
  eng::LabelAtlas* m_pTicketCount = nullptr;
  eng::LabelAtlas* m_pCounter[8] = {};
  eng::Menu* m_pStartPopupMenu = nullptr;  // the game start's ask or refusal popup
  eng::Node* m_pDoctor = nullptr;          // the panel
  eng::Node* m_pDoctorInner = nullptr;
  eng::Node* m_pDoctorFace = nullptr;
  eng::Node* m_pDoctorTongue = nullptr;
  eng::Node* m_pDoctorHand = nullptr;
  eng::Node* m_pDoctorBubble = nullptr;
  eng::Node* m_pDoctorBody = nullptr;
  eng::TableView* m_pWeaponTable = nullptr;
  eng::ProgressBar* m_pStatBar[4] = {};
  eng::ProgressBar* m_pNextBar[4] = {};
  eng::Sprite* m_pPrize = nullptr;
};
