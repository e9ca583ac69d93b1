/*
 * Builds the cells of a ranking table from a list of entries. For each row, cellAt takes a cleared
 * or new cell, lays down the bar and picture, and leaves name, score and rank mark to fillRow.
 * Nodes put straight on the cell carry tags listed in kStaleTags, because that list is how a
 * recycled cell gets rid of them.
 */
#include "core/RankingTable.h"

#include <cstdio>
#include <cstring>

#include "core/NumberFormat.h"
#include "core/PlayerIdentity.h"
#include "core/ProfileSprite.h"
#include "core/TableCell.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"

namespace {
// A tag given to a new cell child must be added here too, or the old node stays under the next
// row. 461 to 463 are the three medal pictures.
constexpr int kStale[] = {456, 460, 461, 462, 463, 1464, 1465, 4000, 123, 124, 125, 126, 127, 128};
}  // namespace

const std::span<const int> RankingTable::kStaleTags{kStale};

const std::vector<RANKER_DATA>& RankingTable::listOf(int tab) { return g_vtRanker[tab == 0 ? 0 : 1]; }

bool RankingTable::isOwnRow(const RANKER_DATA& entry) {
  return std::strncmp(entry.faceId, g_pFaceID, sizeof entry.faceId) == 0;
}

eng::TableViewCell* RankingTable::cellAt(eng::TableView* table, unsigned idx, const std::vector<RANKER_DATA>& list) {
  eng::log("idx = %d", static_cast<int>(idx));
  // An index past the end, as after a list has shrunk, gives no cell.
  if (idx >= list.size()) return nullptr;
  const RANKER_DATA& e = list[idx];
  bool fresh = false;
  eng::TableViewCell* cell = reuseTableCell(table, kStaleTags, &fresh);
  if (fresh) eng::log("Rank: %d, Score: %d ", e.rank, e.score);
  const bool own = isOwnRow(e);

  eng::Sprite* bar = eng::Sprite::create(own ? "ranking_scene_ui/ranking_my_me_ui_bar.png"
                                             : "ranking_scene_ui/ranking_ui_bar.png");
  bar->setAnchorPoint(eng::Vec2(0, 0));
  bar->setPosition(0, 0);
  cell->addChild(bar, 3, kTagBar);
  // A missing picture leaves the row without one. The picture hangs on the bar, untagged, so it
  // goes when the bar is removed.
  if (eng::Sprite* picture = loadProfileSprite(e.faceId, own ? g_pFaceUrl : e.url)) {
    picture->setScale(1.2f);
    picture->setPosition(44, 19);
    bar->addChild(picture, 1);
  }

  fillRow(cell, e);
  return cell;
}

void RankingTable::fillRow(eng::TableViewCell* cell, const RANKER_DATA& e) {
  // A name is shown as typed, never used as a format.
  eng::Label* name = eng::Label::create(std::string(e.name, strnlen(e.name, sizeof e.name)), "Thonburi", 12);
  name->setPosition(63, 28);
  name->setAnchorPoint(eng::Vec2(0, 0.5f));
  name->setColor(eng::Color3B{177, 218, 232});
  cell->addChild(name, 4, kTagName);

  eng::LabelAtlas* score = makeScoreAtlas(change3PointComa(e.score, '.'));
  score->setPosition(63, 13);
  cell->addChild(score, 4, kTagScore);
  addRankMark(cell, e.rank);
}

eng::LabelAtlas* RankingTable::makeScoreAtlas(const std::string& text) {
  eng::LabelAtlas* score = eng::LabelAtlas::create("000000000", "ranking_scene_ui/ranking_number_2.png", 10, 14, '.');
  // The nine zeros are only a starting text; the real one replaces them here.
  score->setString(text);
  score->setAnchorPoint(eng::Vec2(0, 0.5f));
  score->setScale(0.8f);
  return score;
}

void RankingTable::addRankMark(eng::TableViewCell* cell, int r) {
  // Rank 2, for example, shows number_2.png under tag 462. Anything outside 1 to 3, zero included,
  // is written in digits.
  if (r >= 1 && r <= 3) {
    char pic[64];
    std::snprintf(pic, sizeof pic, "ranking_scene_ui/number_%d.png", r);
    eng::Sprite* medal = eng::Sprite::create(pic);
    medal->setPosition(15, 20);
    cell->addChild(medal, 4, kTagRankPicture + r - 1);
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", r);
  // Wider numbers get smaller glyphs to fit the same column: 25 is two 14-wide digits at 0.7,
  // about 20 across, and 100 is three 8-wide digits, 24 across.
  eng::LabelAtlas* digits = r >= 100
                                ? eng::LabelAtlas::create(text, "ranking_scene_ui/ranking_number_1.png", 8, 12, '.')
                                : eng::LabelAtlas::create(text, "ranking_scene_ui/ranking_number_0.png", 14, 20, '.');
  digits->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  if (r <= 9) {
    digits->setPosition(15, 17);
  } else {
    digits->setPosition(14, 17);
    if (r <= 99) digits->setScale(0.7f);
  }
  cell->addChild(digits, 4, kTagRankDigits);
}
