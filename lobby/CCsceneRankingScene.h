/*
 * Declares the layer that is at once the table's data source and delegate and the target of its
 * own menus. Popups go through shared state: opening one of its own sets m_bPopup and shuts the
 * menus and the table, and closing it undoes all three. The reward popup hands over to the
 * test-weapon popup when it is closed, while the error popups end by changing the scene.
 */
#pragma once
// The lobby: weekly friend ranking in two tabs, play energy, the weekly countdown and
// the buttons to every other scene.
#include <string>

#include "core/BulletBar.h"
#include "engine/Layer.h"
#include "engine/TableView.h"
#include "lobby/RewardPopupTags.h"

namespace eng {
class Label;
class ProgressBar;
class Sprite;
}  // namespace eng

class CCsceneRankingScene : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
 public:
  static constexpr int kTagLayer = 2;
  static constexpr int kTagTable = 18;
  static constexpr int kTagButtons = 2000;
  static constexpr int kTagStageTab = 2003;
  static constexpr int kTagEndlessTab = 2004;
  static constexpr int kTagTabFrame = 2005;
  static constexpr int kTagResetLabel = 2451;
  // Reward and test-weapon popups.
  static constexpr int kTagPopupOverlay = reward_popup::kOverlay;
  // Both popups put their overlay, frame and menu under the same three tags, so one has to be
  // removed before the other is added.
  static constexpr int kTagPopupFrame = reward_popup::kFrame;
  static constexpr int kTagPopupMenu = reward_popup::kMenu;
  // Bar i carries tag 110 + i and sits in m_pWeaponBar[i]; closing the popup removes the bars by
  // these tags.
  static constexpr int kTagWeaponBar = 110;  // 110-113
  static constexpr int kTagWeaponPicture = 1244;
  static constexpr int kTagWeaponName = 1340;

  static eng::Scene* scene();
  static CCsceneRankingScene* create();
  ~CCsceneRankingScene() override;
  const char* className() const override { return "CCsceneRankingScene"; }

  // --- timers ---
  void setTime(float dt);
  void SelfTick(float dt);
  void recv(float dt);
  void resetDataLabelShow();
  void addBullet();
  int getTime() const { return m_nSeconds; }

  void DeConnectHttpProtocol();
  void pauseGameSceneNotification(const eng::Payload& payload);
  void resumeGameSceneNotification(const eng::Payload& payload);
  void onNewHttpRequestCompleted();
  void loadDeviceInfo();
  const std::string& deviceName() const { return m_strDeviceName; }

  // --- buttons and tabs ---
  void UIButtonStageStartOnCallback(eng::Ref* sender);
  void UIButtonStartOnCallback(eng::Ref* sender);
  void UIButtonSettingCallback(eng::Ref* sender);
  void UIButtonletterCallback(eng::Ref* sender);
  void UIButtonChargeBulletCallback(eng::Ref* sender);
  void UIButtonNullCallback(eng::Ref* sender);
  void UIButtonInfiniteTabCallback(eng::Ref* sender);
  void UIButtonStageTabCallback(eng::Ref* sender);
  void setTabButton();

  // --- popups ---
  void showRewardPopup();
  void ClosereardPopUpCallback(eng::Ref* sender);
  void showTestWeaponUi();
  void CloseTestWeaponPopUpCallback(eng::Ref* sender);
  void GotoTestWeaponPopUpCallback(eng::Ref* sender);
  // Closes the question popups. The reward and test-weapon popups go through closeOwnPopup
  // instead, which also clears GameApp's m_bRewardShown.
  void closePopup();
  void ClosePopUpCallback(eng::Ref* sender);
  void upgrade_this_app();
  void errorPellmarkServer();
  void errorToken();
  void returnVerUpPopUpCallback(eng::Ref* sender);
  void replaceClosePopUpCallback(eng::Ref* sender);
  void replaceTokenPopUpCallback(eng::Ref* sender);

  // The lobby's popups set this flag; buttons, tabs and the table then do nothing.
  void setPopupOpen(bool on) { m_bPopup = on; }
  bool isPopupOpen() const { return m_bPopup; }

  // --- ranking table ---
  eng::Size cellSizeForTable(eng::TableView* table) override;
  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(eng::TableView* table) override;
  void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

  void keyBackClicked() override {}

 private:
  CCsceneRankingScene() = default;
  bool init();
  void realRankingSceneStart();
  void reloadTable();
  // Each call needs a later closeOwnPopup, or the menus and the table stay off.
  void openOwnPopup();
  void closeOwnPopup();
  void askRankingsAgain();

  bool m_bPopup = false;
  int m_nSeconds = 0;
  eng::Size m_winSize;
  eng::Size m_visibleSize;
  eng::Vec2 m_visibleOrigin;
  eng::Sprite* m_pLoading = nullptr;
  eng::Label* m_pResetLabel = nullptr;
  // May be null; the popup code checks it before each use.
  eng::TableView* m_pTable = nullptr;
  BulletBar m_bulletBar;  // icons 2552-2556, label 2450, slot copies
  int m_nNewMail = 0;
  // Borrowed from the layer's children: filled while the test-weapon popup is up and set back to
  // null once its bars are removed.
  eng::ProgressBar* m_pWeaponBar[4] = {};
  std::string m_strDeviceName;  // kept from set-up; nothing reads it
};
