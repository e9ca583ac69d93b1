#pragma once
// What the scripted runs see of menus and counters, and how they tap a menu's item.
#include <string>

namespace eng {
class Menu;
class Node;
}  // namespace eng

namespace host {

// The first visible, enabled menu tagged `tag` below `node`, depth first.
eng::Menu* findMenu(eng::Node* node, int tag);
// Item `index` of `menu` when it is shown and can be tapped, else null.
eng::Node* tappableItem(eng::Menu* menu, int index);
// Taps the middle of a tappable item; false when it is not there to tap.
bool tapItem(eng::Menu* menu, int index, bool dumpTree = false);
// The number a label (text or digit pictures) under `parent` tagged `tag` shows, separators
// skipped; -1 without one or without digits.
long shownNumber(eng::Node* parent, int tag);
// The picture a sprite or a menu item (by its normal image) shows; empty for other nodes.
std::string pictureOf(const eng::Node* node);
// The layer a scene runs (its first child), or null.
eng::Node* runningLayer();

}  // namespace host
