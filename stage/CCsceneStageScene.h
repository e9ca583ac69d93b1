#pragma once
// The stage select: the world map of seven worlds of nine stages, opening a locked stage
// with medals, the friends' ranking of the chosen stage and the road into the shop.
#include <set>
#include <string>

#include "core/BulletBar.h"
#include "core/DeviceInfo.h"
#include "engine/Layer.h"
#include "engine/TableView.h"
#include "net/CRequestTracker.h"
#include "net/SceneHandlers.h"
#include "stage/StageTable.h"

class CPacket;
namespace eng {
class Menu;
class Sprite;
}  // namespace eng

class CCsceneStageScene : public eng::Layer,
                          public StageAnswers,
                          public eng::TableViewDataSource,
                          public eng::TableViewDelegate,
                          public RequestWaiter {
 public:
  // Children of the layer.
  static constexpr int kTagLayer = 2;
  static constexpr int kTagFrame = 1;
  static constexpr int kTagMap = 101;
  static constexpr int kTagStageMenu = 102;
  static constexpr int kTagTable = 103;
  static constexpr int kTagStarBase = 300;  // + 10 x world + stage
  static constexpr int kTagOwnName = 402;
  static constexpr int kTagOwnScore = 403;
  static constexpr int kTagOwnRankPicture = 404;
  static constexpr int kTagOwnRankDigits = 405;
  static constexpr int kTagOwnStars = 406;
  static constexpr int kTagOwnPicture = 407;
  static constexpr int kTagLockFrame = 411;
  static constexpr int kTagInfoMenu = 412;
  static constexpr int kTagPrice = 413;
  static constexpr int kTagInfoText = 414;
  static constexpr int kTagWorldDigits = 600;  // + place 1-9
  static constexpr int kTagStageDigits = 700;  // + place 1-9
  static constexpr int kTagMedalLabel = 2451;
  static constexpr int kTagGoldLabel = 2452;
  static constexpr int kTagMessageMenu = 2000;  // menu of the not-enough popups
  static constexpr int kTagPopupMenu = 3243;    // menu of the confirm and failure popups
  // Friends' row children.
  static constexpr int kTagRowStars = 464;
  // Items of the stage menu after the 63 stage buttons.
  enum { kItemBack = 63, kItemGold, kItemMedal, kItemEnergy, kItemPrevWorld, kItemNextWorld };
  // Items of the info-box menu.
  enum { kItemUse = 0, kItemEntrance = 1 };
  static constexpr int kOpenPrice = 10;

  static eng::Scene* scene();
  static CCsceneStageScene* create();
  ~CCsceneStageScene() override;
  const char* className() const override { return "CCsceneStageScene"; }

  // --- timers and notifications ---
  void setTime(float dt);
  void SelfTick(float dt);
  void CallSelfTick();
  void tableViewTick(float dt);
  void recv(float dt);
  void addBullet();
  void pauseGameSceneNotification(const eng::Payload& payload);
  void resumeGameSceneNotification(const eng::Payload& payload);

  // --- top bar, routes and popups ---
  void UIButtonBackaCllback(eng::Ref* sender);
  void chargeGoldCallback(eng::Ref* sender);
  void chargeMedalCallback(eng::Ref* sender);
  void UIButtonChargeBulletCallback(eng::Ref* sender);
  void buymedalCallback(eng::Ref* sender);
  void buybullietCallback(eng::Ref* sender);
  void ClosePopUpCallback(eng::Ref* sender);
  void closePopup();
  // The version popup (text 35); its OK ends the process.
  void upgrade_this_app();
  void returnVerUpPopUpCallback(eng::Ref* sender);
  void loadDeviceInfo();
  const std::string& deviceName(int copy) const { return m_strDeviceName[copy == 0 ? 0 : 1]; }

  // --- stage table and map page ---
  void StageListOnNewHttpRequestCompleted();
  void stage_stage_filenameSet();
  void realRankingSceneStart();
  void selectedStage1() override;
  void UIButtonNextWorldCallback(eng::Ref* sender);
  void UIButtonPrevWorldCallback(eng::Ref* sender);

  // --- selection, opening and start ---
  void selectedStage(int code);
  // UIButton_select_stage_W_S_Callback (W world 1-7, S stage 1-9): all 63 are this one handler.
  void UIButtonSelectStageCallback(eng::Ref* sender);  // the 63 stage buttons; the code is the item's tag
  void UIButtonStageBuyCllback(eng::Ref* sender);
  void OkStageOpenPopUpCallBack(eng::Ref* sender);
  void BuyStageOnNewHttpRequestCompleted(const StageOpenAnswer& answer) override;
  // A ranking or opening that got no usable answer: the page is built (an empty friends'
  // list for a ranking) and the generic message's OK gives the page back.
  void onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) override;
  void UIButtonStageStartCllback(eng::Ref* sender);
  void UIButtonStageNotStartCllback(eng::Ref* sender);

  // --- friends' ranking ---
  void onNewHttpRequestCompleted();
  void myInfoShow();
  eng::Size cellSizeForTable(eng::TableView* table) override;
  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(eng::TableView* table) override;
  void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

  void keyBackClicked() override {}

  bool isPopupOpen() const { return m_bPopup; }
  int getTime() const { return m_nSeconds; }
  const StageTable& stageTable() const { return m_table; }
  int selectedCost() const { return m_nSelectedCost; }
  int selectedKind() const { return m_nSelectedKind; }
  bool selectedOpen() const { return m_nSelectedOpen != 0; }

 private:
  CCsceneStageScene() = default;
  bool init();
  void buildTopBar();
  void buildStageButtons(int shownWorld, int nextToOpen);
  void buildStageNumbers(int shownWorld);
  void buildInfoBox(int nextToOpen);
  void goToCharge(int tab);
  void prepareMessagePopup();
  void setPageMenusEnabled(bool on);
  void setTableTouch(bool on, bool reload);
  eng::TableView* friendsTable() const { return eng::childAs<eng::TableView>(this, kTagTable); }
  void setLoadingShown(bool on);
  void rememberStage(int code);
  void moveWorld(bool next);
  eng::Sprite* friendPicture(const char* faceId, const char* url, bool own);

  bool m_bPopup = false;
  int m_nSeconds = 0;
  eng::Size m_visibleSize;
  eng::Vec2 m_visibleOrigin;
  StageTable m_table;
  int m_nOpenPrice = kOpenPrice;
  int m_nSelectedCost = 0;
  int m_nSelectedKind = 0;
  int m_nSelectedOpen = 0;
  BulletBar m_bulletBar;  // icons 2552-2556, label 2450 and the slot flags
  eng::Sprite* m_pStageLoading = nullptr;
  eng::Sprite* m_pLoading = nullptr;
  std::set<std::string> m_failedPictures;  // friends whose picture could not be had, not asked for again
  std::string m_strDeviceName[2];  // kept from set-up; nothing reads them
};
