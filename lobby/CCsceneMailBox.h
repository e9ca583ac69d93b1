#pragma once
// The mailbox: the gifts the game server holds for the player, collected one by one
// or all at once; every collect answer ends in a popup whose OK opens a new mailbox.
#include <cstdint>
#include <vector>

#include "core/DeviceInfo.h"
#include "engine/Layer.h"
#include "engine/TableView.h"
#include "net/CRequestTracker.h"
#include "net/SceneHandlers.h"

namespace eng {
class Sprite;
class Menu;
class MenuItem;
}  // namespace eng

class CCsceneMailBox : public eng::Layer,
                       public eng::TableViewDataSource,
                       public eng::TableViewDelegate,
                       public MailBoxAnswers,
                       public RequestWaiter {
 public:
  static constexpr int kTagLayer = 12;
  static constexpr int kTagBackground = 1;
  static constexpr int kTagOverlay = 41;
  static constexpr int kTagTable = 18;
  static constexpr int kTagEmptyText = 98;
  static constexpr int kTagButtons = 8492;
  // Children of a cell.
  static constexpr int kTagRowFrame = 456;
  static constexpr int kTagFirstLine = 124;
  static constexpr int kTagSecondLine = 125;
  static constexpr int kTagRowMenu = 4000;
  static constexpr int kTagCollectButton = 3000;  // + row
  static constexpr float kCellWidth = 254;
  static constexpr float kCellHeight = 44;

  static eng::Scene* scene();
  static CCsceneMailBox* create();
  ~CCsceneMailBox() override;
  const char* className() const override { return "CCsceneMailBox"; }

  // The list request leaves once this mailbox runs, so its answer always finds it.
  void onEnter() override;

  // --- server answers ---
  void onNewHttpRequestCompleted(eng::Node* sender, void* data) override;
  void ReciveItemonNewHttpRequestCompleted(const GiftCollectAnswer& answer) override;
  void ReciveAllItemonNewHttpRequestCompleted(eng::Node* sender, void* data);

  // --- buttons ---
  void UIButtonReciveItemCallback(eng::Ref* sender);
  void AllMessageReciveCallback(eng::Ref* sender);
  void ClosePopUpCallback(eng::Ref* sender);
  void replaceSceneCallback(eng::Ref* sender);
  // The version popup (text 35); its OK ends the process.
  void upgrade_this_app();
  void returnVerUpPopUpCallback(eng::Ref* sender);
  void loadDeviceInfo();
  const DeviceInfo& deviceInfo() const { return m_device; }
  // A list that never came: the page is built from the list held and the generic message
  // only closes; a collection that failed ends as a refused one (OK asks the list anew).
  void onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) override;
  void CloseErrorPopUpCallback(eng::Ref* sender);

  // --- timers and notifications ---
  void setTime(float dt);
  void SelfTick(float dt);
  void recv(float dt);
  void addBullet();
  int getTime() const { return m_nSeconds; }
  void DeConnectHttpProtocol();
  void pauseGameSceneNotification(const eng::Payload& payload);
  void resumeGameSceneNotification(const eng::Payload& payload);
  void leftLight_EndBack(eng::Node* light);
  void rightLight_EndBack(eng::Node* light);

  // --- gift table ---
  eng::Size cellSizeForTable(eng::TableView* table) override;
  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(eng::TableView* table) override;
  void tableCellTouched(eng::TableView*, eng::TableViewCell*) override {}

  void keyBackClicked() override {}
  bool isBusy() const { return m_bBusy; }

 private:
  CCsceneMailBox() = default;
  bool init();
  void sendListRequest();
  void sendCollect(int32_t mailId);
  void enterBusy();
  void showResultPopup(int textId);

  bool m_bBusy = false;
  bool m_bListAsked = false;
  bool m_bPageBuilt = false;
  int m_nSeconds = 0;
  eng::Size m_visibleSize;
  eng::Vec2 m_visibleOrigin;
  eng::Sprite* m_pLoading = nullptr;
  eng::TableView* m_pTable = nullptr;
  eng::MenuItem* m_pCloseButton = nullptr;
  eng::MenuItem* m_pAllButton = nullptr;
  // The mail id each row's collect button stands for, taken when the page was built.
  std::vector<int32_t> m_vtRowMailId;
  DeviceInfo m_device;
};
