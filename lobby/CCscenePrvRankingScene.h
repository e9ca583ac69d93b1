#pragma once
// The last-week ranking page: a framed page over the lobby's background with a list of
// last week's ranks and a close button back to the lobby. No other scene opens it, and
// no message carries last week's list, so the list stays empty in the game.
#include <string>

#include "core/DeviceInfo.h"
#include "engine/Layer.h"
#include "engine/TableView.h"

class CCscenePrvRankingScene : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
 public:
  static constexpr int kTagLayer = 2;
  static constexpr int kTagTable = 18;
  static constexpr int kTagButtons = 8492;
  static constexpr int kTagLobbyButtons = 2000;
  static constexpr int kTagRowButton = 3000;  // + row
  static constexpr int kTagMessage = 1001;
  static constexpr float kTableTickSeconds = 3.0f;

  static eng::Scene* scene();
  static CCscenePrvRankingScene* create();
  ~CCscenePrvRankingScene() override;
  const char* className() const override { return "CCscenePrvRankingScene"; }

  // --- the page ---
  void realRankingSceneStart();
  void showNextButton();
  void ClosePopUpCallback(eng::Ref* sender);
  void tableViewTick(float dt);
  // Rows of last week's list; nothing in the game gives it any.
  void setRowCount(unsigned rows) { m_nRows = rows; }

  // --- a row's question and its celebration ---
  void UIButtonTableViewCallback(eng::Ref* sender);
  void UIButtonTableViewCallback2(eng::Ref* sender);
  void sendGiftBulletCallBack(eng::Ref* sender);
  void sendGiftBulletCallBack2(eng::Ref* sender);
  void closePopup();
  void ClosePopUpCallback2(eng::Ref* sender);
  void ClosereardPopUpCallback(eng::Ref* sender);
  void UIButtonNullCallback(eng::Ref* sender);
  bool isPopupOpen() const { return m_bPopup; }
  int chosenRow() const { return m_nRow; }

  // --- popups kept with every menu scene ---
  void errorPellmarkServer();
  void replaceClosePopUpCallback(eng::Ref* sender);
  void errorToken();
  void replaceTokenPopUpCallback(eng::Ref* sender);
  void upgrade_this_app();
  void returnVerUpPopUpCallback(eng::Ref* sender);
  // This page never polls; the popup is the server poll's.
  void DeConnectHttpProtocol();
  void DeConnectHttpProtocolPopUpCallback(eng::Ref* sender);

  // --- text and list helpers ---
  static std::string change3PointComa(int value);
  static std::string changeReal3PointComa(int value);
  static std::string ReplaceString(std::string text, const std::string& from, const std::string& to);
  static std::string returnUrlFileName(const std::string& url);
  static std::string SubStringStdString(const std::string&) { return {}; }
  static void partition(int* keys, int n, int* values);
  int countFriens() const { return 1; }
  void runImgDownLoadTick(float dt);
  void onNewHttpRequestCompleted();
  void runSilhouetteEndCallBack(eng::Node* node);
  void loadDeviceInfo();
  const DeviceInfo& deviceInfo() const { return m_device; }

  // --- timers and notifications ---
  void setTime(float dt);
  int getTime() const { return m_nSeconds; }
  void pauseGameSceneNotification(const eng::Payload& payload);
  void resumeGameSceneNotification(const eng::Payload& payload);
  void leftLight_EndBack(eng::Node* light);
  void rightLight_EndBack(eng::Node* light);

  eng::Size cellSizeForTable(eng::TableView*) override { return eng::Size(201, 39); }
  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(eng::TableView*) override { return m_nRows; }
  void tableCellTouched(eng::TableView*, eng::TableViewCell*) override {}
  void keyBackClicked() override {}

 private:
  CCscenePrvRankingScene() = default;
  bool init();
  void askAboutRow(eng::Ref* sender, eng::MenuSel onOk);
  void setTableOn(bool on);
  void setPageMenusOn(bool on);

  int m_nSeconds = 0;
  unsigned m_nRows = 0;
  bool m_bPopup = false;
  int m_nRow = -1;
  DeviceInfo m_device;
  eng::TableView* m_pTable = nullptr;
};
