// The stage select's own row and the table of the friends' scores on the selected stage.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Popup.h"
#include "core/ProfileSprite.h"
#include "core/RankingTable.h"
#include "core/Sound.h"
#include "core/TableCell.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "net/NetGlobals.h"
#include "stage/CCsceneStageScene.h"
#include "stage/StageIds.h"

namespace {
// The table is 120 high, so three rows of 39 fit in view.
constexpr float kCellWidth = 176, kCellHeight = 39;
// Children a reused cell may still carry.
constexpr int kStaleTags[] = {456, 460, 461, 462, 463, 464, 1464, 1465, 4000, 123, 124, 125, 126, 127, 128};
// The own picture is fetched at most once a process; later builds take the file as it is.
bool g_ownPictureFetched = false;

eng::Node* addAt(eng::Node* parent, eng::Node* node, float x, float y, int z, int tag) {
  node->setPosition(x, y);
  parent->addChild(node, z, tag);
  return node;
}
}  // namespace

// Brings the page to its final state from the ranking held in memory: own row, loading display
// off, stage menu enabled, new table. buildInfoBox calls it for an open stage once the other nodes
// are in place.
void CCsceneStageScene::onNewHttpRequestCompleted() {
  myInfoShow();
  if (m_pStageLoading) m_pStageLoading->setVisible(false);
  setLoadingShown(false);
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagStageMenu))) menu->setEnabled(true);

  removeChildByTag(kTagTable, true);
  const eng::Vec2 c = visibleCentre();
  // The scene is both data source and delegate, so reloadData comes back to
  // numberOfCellsInTableView and tableCellAtIndex below.
  eng::TableView* table = eng::TableView::create(this, eng::Size(kCellWidth, 120));
  table->setDelegate(this);
  table->setDirection(eng::ScrollView::Direction::Vertical);
  table->setPosition(c.x + 24, c.y - 78);
  addChild(table, 3, kTagTable);
  table->reloadData();
}

// Adds the own row under fixed tags and removes nothing, so the nodes of an earlier build have to
// be gone before it runs.
void CCsceneStageScene::myInfoShow() {
  GameApp* app = GameApp::shared();
  const eng::Vec2 c = visibleCentre();
  // strnlen stops at the buffer's size, so a name that fills it without a terminator is not read
  // past its end.
  eng::Label* name = eng::Label::create(std::string(g_pFaceName, strnlen(g_pFaceName, sizeof g_pFaceName)),
                                        "Thonburi", 12);
  name->setAnchorPoint(eng::Vec2(0, 0.5f));
  name->setColor(eng::Color3B{177, 218, 232});
  addAt(this, name, c.x + 89, c.y + 75, 4, kTagOwnName);

  eng::Sprite* own = loadProfileSprite(g_pFaceID, g_ownPictureFetched ? "" : g_pFaceUrl);
  // Set even when no sprite came back, so a failed fetch is not repeated either.
  g_ownPictureFetched = true;
  if (own) addAt(this, own, c.x + 69, c.y + 67, 4, kTagOwnPicture);

  eng::LabelAtlas* score = eng::LabelAtlas::create("000000000", "ranking_scene_ui/ranking_number_2.png", 10, 14, '.');
  score->setString(change3PointComa(app->GetStageScore(), '.'));
  score->setScale(0.8f);
  score->setAnchorPoint(eng::Vec2(0, 0.5f));
  addAt(this, score, c.x + 89, c.y + 60, 4, kTagOwnScore);

  const int rank = app->m_nMyStageRank;
  eng::log("Stage My Rank: %d", rank);
  // Ranks 1 to 3 have pictures, other values are written in digits. The 99 stored after a failed
  // ranking request is drawn as digits, shrunk to 0.7 like other numbers above 9.
  if (rank >= 1 && rank <= 3) {
    char pic[48];
    std::snprintf(pic, sizeof pic, "ranking_scene_ui/number_%d.png", rank);
    addAt(this, eng::Sprite::create(pic), c.x + 43, c.y + 67, 4, kTagOwnRankPicture);
  } else {
    eng::LabelAtlas* digits = eng::LabelAtlas::create("000000000", "ranking_scene_ui/ranking_number_0.png", 14, 20, '.');
    digits->setString(std::to_string(rank));
    digits->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    if (rank > 9) digits->setScale(0.7f);
    addAt(this, digits, c.x + 42, c.y + 67, 4, kTagOwnRankDigits);
  }
  addAt(this, eng::Sprite::create(stage_ids::starPicture(app->GetStageStar())), c.x + 175, c.y + 67, 4,
        kTagOwnStars);
}

// Returns null when no picture can be had, and the row is then drawn without one. Failed ids go
// into m_failedPictures; a later call for such an id still tries the load, but passes no url.
eng::Sprite* CCsceneStageScene::friendPicture(const char* faceId, const char* url, bool own) {
  const std::string id(faceId);
  // A picture that could not be had is not downloaded again at every reload of the table.
  const bool failed = m_failedPictures.count(id) != 0;
  eng::Sprite* sprite = loadProfileSprite(id.c_str(), failed ? "" : url);
  if (!sprite) {
    m_failedPictures.insert(id);
    return nullptr;
  }
  if (own) {
    sprite->setScale(1.0f);
    sprite->setPosition(50, 20);
  } else {
    sprite->setPosition(44, 19);
  }
  return sprite;
}

eng::Size CCsceneStageScene::cellSizeForTable(eng::TableView*) { return eng::Size(kCellWidth, kCellHeight); }

// Zero after a failed ranking request, which clears the list.
unsigned CCsceneStageScene::numberOfCellsInTableView(eng::TableView*) {
  return static_cast<unsigned>(g_vtRanker[2].size());
}

eng::TableViewCell* CCsceneStageScene::tableCellAtIndex(eng::TableView* table, unsigned idx) {
  if (idx >= g_vtRanker[2].size()) return nullptr;
  const RANKER_DATA e = g_vtRanker[2][idx];
  eng::TableViewCell* cell = reuseTableCell(table, kStaleTags);
  eng::log("_nowFaceID: %s", e.faceId);

  eng::Sprite* bar = eng::Sprite::create("stage/ranking_ui_bar.png");
  bar->setAnchorPoint(eng::Vec2(0, 0));
  addAt(cell, bar, 0, 0, 3, RankingTable::kTagBar);
  const bool own = RankingTable::isOwnRow(e);
  // The own row takes its picture url from g_pFaceUrl instead of the list entry. The picture is a
  // child of the bar, so its position counts from the bar's corner.
  if (eng::Sprite* picture = friendPicture(e.faceId, own ? g_pFaceUrl : e.url, own)) bar->addChild(picture, 1);

  RankingTable::fillRow(cell, e);
  // The stars are worked out from this row's score and the selected stage.
  const int stars = GameApp::shared()->GetStageStarInfo1(GameApp::shared()->m_nStageSel[StageSel::kCode], e.score);
  eng::Sprite* star = eng::Sprite::create(stage_ids::starPicture(stars));
  star->setAnchorPoint(eng::Vec2(0, 0));
  addAt(cell, star, 125, 6, 3, kTagRowStars);
  return cell;
}

// A touch only clicks; it selects nothing.
void CCsceneStageScene::tableCellTouched(eng::TableView*, eng::TableViewCell*) {
  if (!m_bPopup) PlaySoundEffect(kPopupButtonSound);
}
