#pragma once
// The last-week ranking page: a framed page over the lobby's background with an
// (empty) list of last week's ranks and a close button back to the lobby. No other
// scene opens it.
#include "engine/Layer.h"
#include "engine/TableView.h"

class CCscenePrvRankingScene : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
 public:
  static constexpr int kTagLayer = 2;
  static constexpr int kTagTable = 18;
  static constexpr int kTagButtons = 8492;

  static eng::Scene* scene();
  static CCscenePrvRankingScene* create();
  ~CCscenePrvRankingScene() override;
  const char* className() const override { return "CCscenePrvRankingScene"; }

  void realRankingSceneStart();
  void showNextButton();
  void ClosePopUpCallback(eng::Ref* sender);
  void tableViewTick(float dt);
  void setTime(float dt);
  int getTime() const { return m_nSeconds; }
  void pauseGameSceneNotification(const eng::Payload& payload);
  void resumeGameSceneNotification(const eng::Payload& payload);
  void leftLight_EndBack(eng::Node* light);
  void rightLight_EndBack(eng::Node* light);

  // The list of last week has no rows.
  eng::Size cellSizeForTable(eng::TableView*) override { return eng::Size(201, 39); }
  eng::TableViewCell* tableCellAtIndex(eng::TableView*, unsigned) override { return nullptr; }
  unsigned numberOfCellsInTableView(eng::TableView*) override { return 0; }
  void tableCellTouched(eng::TableView*, eng::TableViewCell*) override {}
  void keyBackClicked() override {}

 private:
  CCscenePrvRankingScene() = default;
  bool init();

  int m_nSeconds = 0;
  eng::TableView* m_pTable = nullptr;
};
