/*
 * Finds menus, numbers and pictures in the engine's node tree by tag, and turns a chosen menu item
 * into a queued touch. The lookups pass null through, so a search that found nothing can go
 * straight into a tap, which then returns false. A true from the tap means the touch was queued,
 * not that the item reacted.
 */
#include "MenuTap.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/TreeDump.h"

namespace host {

// A hidden or disabled menu with the right tag does not end the search: its children and later
// siblings are still tried. The start node itself is not tested.
eng::Menu* findMenu(eng::Node* node, int tag) {
  if (!node) return nullptr;
  for (eng::Node* child : node->getChildren()) {
    auto* menu = dynamic_cast<eng::Menu*>(child);
    if (menu && child->getTag() == tag && menu->isVisible() && menu->isEnabled()) return menu;
    if (eng::Menu* below = findMenu(child, tag)) return below;
  }
  return nullptr;
}

eng::Node* tappableItem(eng::Menu* menu, int index) {
  if (!menu || !menu->isVisible() || !menu->isEnabled() || index < 0 ||
      static_cast<size_t>(index) >= menu->getChildren().size())
    return nullptr;
  auto* item = dynamic_cast<eng::MenuItem*>(menu->getChildren()[static_cast<size_t>(index)]);
  return item && item->isVisible() && item->isEnabled() ? item : nullptr;
}

bool tapItem(eng::Menu* menu, int index, bool dumpTree) {
  auto* item = dynamic_cast<eng::MenuItem*>(tappableItem(menu, index));
  if (!item) return false;
  eng::Director& d = eng::Director::shared();
  const eng::Rect r = item->rect();
  // The item's rectangle is in the menu's coordinates, so the menu converts its middle to world
  // space.
  const eng::Vec2 p = menu->convertToWorldSpace(eng::Vec2(r.midX(), r.midY()));
  if (dumpTree && d.getRunningScene()) std::fputs(eng::dumpTree(d.getRunningScene()).c_str(), stdout);
  d.queueTouchBegan(p);
  d.queueTouchEnded(p);
  return true;
}

long shownNumber(eng::Node* parent, int tag) {
  eng::Node* n = parent ? parent->getChildByTag(tag) : nullptr;
  std::string text;
  if (auto* l = dynamic_cast<eng::Label*>(n)) text = l->getString();
  else if (auto* a = dynamic_cast<eng::LabelAtlas*>(n)) text = a->getString();
  else return -1;
  // Digits are joined across whatever stands between them: "1,250" gives 1250, but "3/10" would
  // give 310, so the label must hold a single number.
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits.empty() ? -1 : std::atol(digits.c_str());
}

std::string pictureOf(const eng::Node* node) {
  // A cast of null yields null, so a null node ends in the empty string.
  if (auto* s = dynamic_cast<const eng::Sprite*>(node)) return s->getPicture();
  if (auto* item = dynamic_cast<const eng::MenuItemSprite*>(node)) return pictureOf(item->getNormalImage());
  return {};
}

eng::Node* runningLayer() {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
}

}  // namespace host
