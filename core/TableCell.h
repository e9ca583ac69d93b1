#pragma once
// Table views hand back cells that still carry the children of the row they showed last.
#include <span>

namespace eng {
class TableView;
class TableViewCell;
}  // namespace eng

// The table's reused cell cleared of every child under staleTags, else a new cell (*fresh says which).
eng::TableViewCell* reuseTableCell(eng::TableView* table, std::span<const int> staleTags, bool* fresh = nullptr);
