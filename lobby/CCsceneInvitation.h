#pragma once
// The friend-invitation page: its frame over the lobby's background with the list of
// friends to invite, a question per row and the reward of an invitation, and a close
// button back to the lobby. No other scene opens it and no friend list is fetched, so
// the list stays empty in the game.
#include <string>

#include "core/DeviceInfo.h"
#include "engine/Layer.h"
#include "engine/TableView.h"

class CCsceneInvitation : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
 public:
  static constexpr int kTagLayer = 13;
  static constexpr int kTagTable = 18;
  static constexpr int kTagButtons = 8492;
  static constexpr int kTagLobbyButtons = 2000;
  static constexpr int kTagRowButton = 3000;  // + row
  static constexpr int kTagRewardNote = 1001;
  static constexpr int kMaxInvitations = 29;  // a day's invitations
  static constexpr int kMaxRewards = 31;
  // Nothing answers an invitation yet: its wait ends on its own after this long.
  static constexpr float kInviteWaitSeconds = 10.0f;

  static eng::Scene* scene();
  static CCsceneInvitation* create();
  ~CCsceneInvitation() override;
  const char* className() const override { return "CCsceneInvitation"; }

  // --- rows and their questions ---
  void UIButtonInvitaionItemCallback(eng::Ref* sender);
  void sendInvationMessageCallBack(eng::Ref* sender);
  void UIButtonInvitaionItemFalseCallback(eng::Ref* sender);
  void UIButtonInvitaionItemFalseButtonCallback(eng::Ref* sender);
  void CancelPopUpCallback(eng::Ref* sender);
  bool isBusy() const { return m_bBusy; }
  int chosenRow() const { return m_nRow; }
  // Rows of the friend list; nothing in the game gives it any.
  void setRowCount(unsigned rows) { m_nRows = rows; }
  // The day's counts a friend list would bring; nothing in the game sets them.
  void setCounts(int invited, int rewarded) {
    m_nInvited = invited;
    m_nRewarded = rewarded;
  }

  // --- the reward of an invitation ---
  void reciveBonusMessage(int kind);
  void callbackPopUpMsg(eng::Node* note);
  void finshSendMessage();
  void replacePopUpCallback(eng::Ref* sender);
  void ClosePopUpCallback(eng::Ref* sender);
  void replaceClosePopUpCallback(eng::Ref* sender);

  // --- popups kept with every menu scene ---
  void errorPellmarkServer();
  void errorToken();
  void replaceTokenPopUpCallback(eng::Ref* sender);
  void upgrade_this_app();
  void returnVerUpPopUpCallback(eng::Ref* sender);
  // This page never polls; the popup is the server poll's.
  void DeConnectHttpProtocol();

  // --- helpers and answers nothing sends ---
  static std::string change3PointComa(int value);
  static std::string ReplaceString(std::string text, const std::string& from, const std::string& to);
  static std::string returnUrlFileName(const std::string& url);
  static std::string SubStringStdString(const std::string&) { return {}; }
  void addBullet() {}
  void UIButtonNoneCallback(eng::Ref*) {}
  void InvitaionOnNewHttpRequestCompleted() {}
  void onNewHttpRequestCompleted() {}
  void InsertInvitationIDonNewHttpRequestCompleted() {}
  void loadDeviceInfo();
  const DeviceInfo& deviceInfo() const { return m_device; }

  // --- timers and notifications ---
  void tableViewTick(float dt);
  void SelfTick(float dt);
  void inviteWaitTick(float dt);
  void setTime(float dt);
  int getTime() const { return m_nSeconds; }
  void pauseGameSceneNotification(const eng::Payload& payload);
  void resumeGameSceneNotification(const eng::Payload& payload);
  void leftLight_EndBack(eng::Node* light);
  void rightLight_EndBack(eng::Node* light);

  eng::Size cellSizeForTable(eng::TableView*) override { return eng::Size(254, 44); }
  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(eng::TableView*) override { return m_nRows; }
  void tableCellTouched(eng::TableView*, eng::TableViewCell*) override {}
  void keyBackClicked() override {}

 private:
  CCsceneInvitation() = default;
  bool init();
  eng::TableView* table();
  void setTableOn(bool on);
  // Opens a row's popup: busy, the page's menus off, the table reloaded and deaf.
  bool beginRowPopup();
  void endWait();
  void showReward(int kind);

  int m_nSeconds = 0;
  unsigned m_nRows = 0;
  bool m_bBusy = false;
  int m_nRow = -1;
  int m_nInvited = 0;
  int m_nRewarded = 0;
  DeviceInfo m_device;
};
