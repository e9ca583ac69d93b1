#pragma once
// The friend-invitation page: its frame over the lobby's background with the (empty)
// list of friends to invite and a close button back to the lobby. No other scene opens it.
#include "engine/Layer.h"
#include "engine/TableView.h"

class CCsceneInvitation : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
 public:
  static constexpr int kTagLayer = 13;
  static constexpr int kTagButtons = 8492;

  static eng::Scene* scene();
  static CCsceneInvitation* create();
  ~CCsceneInvitation() override;
  const char* className() const override { return "CCsceneInvitation"; }

  void ClosePopUpCallback(eng::Ref* sender);
  void setTime(float dt);
  int getTime() const { return m_nSeconds; }
  void pauseGameSceneNotification(const eng::Payload& payload);
  void resumeGameSceneNotification(const eng::Payload& payload);
  void leftLight_EndBack(eng::Node* light);
  void rightLight_EndBack(eng::Node* light);

  // No friend list is fetched: the list has no rows.
  eng::Size cellSizeForTable(eng::TableView*) override { return eng::Size(254, 44); }
  eng::TableViewCell* tableCellAtIndex(eng::TableView*, unsigned) override { return nullptr; }
  unsigned numberOfCellsInTableView(eng::TableView*) override { return 0; }
  void tableCellTouched(eng::TableView*, eng::TableViewCell*) override {}
  void keyBackClicked() override {}

 private:
  CCsceneInvitation() = default;
  bool init();

  int m_nSeconds = 0;
};
