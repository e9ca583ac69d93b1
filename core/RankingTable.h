#pragma once
// Cells of a ranking table (the lobby's weekly lists, the stage select's friends):
// row bar, profile picture, name, score, rank.
#include <span>
#include <string>
#include <vector>

#include "core/RankerLists.h"

namespace eng {
class LabelAtlas;
class TableView;
class TableViewCell;
}  // namespace eng

class RankingTable {
 public:
  static constexpr float kCellWidth = 201;
  static constexpr float kCellHeight = 39;
  // Cell child tags.
  static constexpr int kTagBar = 456;
  static constexpr int kTagName = 123;
  static constexpr int kTagScore = 1465;
  static constexpr int kTagRankDigits = 1464;
  static constexpr int kTagRankPicture = 461;  // + rank - 1 for ranks 1-3
  // Children a reused ranking cell may still carry.
  static const std::span<const int> kStaleTags;

  // The weekly list the tab shows: 0 endless, anything else stage.
  static const std::vector<RANKER_DATA>& listOf(int tab);
  static bool isOwnRow(const RANKER_DATA& entry);
  // Builds (or refills a reused) cell for row idx of the list.
  // The name, score and rank nodes of a row, which the stage select's friends' rows share.
  static void fillRow(eng::TableViewCell* cell, const RANKER_DATA& entry);
  // The score digits of a row and of a page's own score line (anchor left, scale 0.8).
  static eng::LabelAtlas* makeScoreAtlas(const std::string& text);
  // Ranks 1-3 as pictures, others in digits (smaller from 10, the small atlas from 100).
  static void addRankMark(eng::TableViewCell* cell, int rank);
  static eng::TableViewCell* cellAt(eng::TableView* table, unsigned idx, const std::vector<RANKER_DATA>& list);
};
