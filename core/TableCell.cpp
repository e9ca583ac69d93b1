/*
 * Recycles a table cell after stripping the old row's nodes, or creates one.
 */
#include "core/TableCell.h"

#include "engine/TableView.h"

eng::TableViewCell* reuseTableCell(eng::TableView* table, std::span<const int> staleTags, bool* fresh) {
  eng::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
  if (fresh) *fresh = cell == nullptr;
  if (!cell) return eng::TableViewCell::create();
  // Several children may share a tag, hence the inner loop.
  for (int tag : staleTags)
    while (cell->getChildByTag(tag)) cell->removeChildByTag(tag, true);
  return cell;
}
