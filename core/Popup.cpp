/*
 * Builds popups as separate children of the caller's layer; there is no popup object. Each node
 * goes in under a tag from the caller's PopupIds, and removePopup finds it again by that tag, so
 * both calls need the same ids. Button presses go straight to the target and selector the caller
 * passed. The public functions that take a layer do nothing when it is null.
 */
#include "core/Popup.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

namespace {

void addNode(eng::Layer* layer, eng::Node* node, int z, int tag) {
  // A negative tag adds the node untagged; removePopup skips such tags, so that node stays until
  // the caller removes it otherwise.
  if (tag >= 0) {
    layer->addChild(node, z, tag);
  } else {
    layer->addChild(node, z);
  }
}

void addBackground(eng::Layer* layer, const char* frame, const PopupIds& ids, bool overlay) {
  if (overlay) {
    // Overlay and frame share ids.z, so only the order of adding tells them apart: the overlay
    // goes in first.
    eng::Sprite* dim = eng::Sprite::create(kPopupOverlay);
    dim->setPosition(240, 160);
    addNode(layer, dim, ids.z, ids.overlayTag);
  }
  eng::Sprite* f = eng::Sprite::create(frame);
  f->setPosition(240, 160);
  addNode(layer, f, ids.z, ids.frameTag);
}

eng::Label* makeText(const std::string& text) {
  eng::Label* label = eng::Label::create(text, "Arial", 12);
  label->setColor(eng::Color3B{255, 255, 255});
  label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  return label;
}

// The frame (over the dim overlay when asked) and the message above the buttons.
void addFrameAndText(eng::Layer* layer, const char* frame, const std::string& text, const PopupIds& ids,
                     bool overlay) {
  addBackground(layer, frame, ids, overlay);
  eng::Label* label = makeText(text);
  label->setPosition(240, visibleCentre().y + 17);
  addNode(layer, label, ids.z, ids.labelTag);
}

eng::MenuItemImage* makeButton(bool ok, eng::Ref* target, eng::MenuSel sel) {
  return ok ? eng::MenuItemImage::create(kPopupOkNormal, kPopupOkPushed, target, sel)
            : eng::MenuItemImage::create(kPopupCancelNormal, kPopupCancelPushed, target, sel);
}

void addMenu(eng::Layer* layer, std::initializer_list<eng::MenuItem*> items, const PopupIds& ids) {
  eng::Menu* menu = eng::Menu::create(items);
  // With the menu at the origin, the positions given to its buttons are plain layer coordinates.
  menu->setPosition(0, 0);
  addNode(layer, menu, ids.menuZ, ids.menuTag);
}

// Two buttons side by side: left at Cx - 8, right at Cx + rightOffset, both by their half width.
void addButtonPair(eng::Layer* layer, eng::MenuItemImage* left, eng::MenuItemImage* right, float rightOffset,
                   float drop, const PopupIds& ids) {
  const eng::Vec2 c = visibleCentre();
  // The height of the left button sets y for both, so they stay level even if their images differ
  // in size.
  const float y = c.y - left->getContentSize().height / 2 - drop;
  // With the centre at x 240, buttons 100 wide and rightOffset 96, left goes to 182 and right to
  // 286.
  left->setPosition(c.x - 8 - left->getContentSize().width / 2, y);
  right->setPosition(c.x + rightOffset - right->getContentSize().width / 2, y);
  addMenu(layer, {left, right}, ids);
}

}  // namespace

eng::Vec2 visibleCentre() {
  const eng::Director& d = eng::Director::shared();
  const eng::Size size = d.getVisibleSize();
  const eng::Vec2 origin = d.getVisibleOrigin();
  // The origin matters when the screen crops the design area: a visible size of 480 x 270 starting
  // at (0, 25) has its centre at (240, 160), not (240, 135).
  return eng::Vec2(size.width / 2 + origin.x, size.height / 2 + origin.y);
}

void showAlertPopup(eng::Layer* layer, const std::string& text, eng::Ref* target, eng::MenuSel onOk,
                    const PopupIds& ids, bool overlay) {
  if (!layer) return;
  const eng::Vec2 c = visibleCentre();
  addFrameAndText(layer, kPopupAlertFrame, text, ids, overlay);
  eng::MenuItemImage* ok = makeButton(true, target, onOk);
  // Half the height is taken off so that the button's top edge lies 20 below the centre whatever
  // its image size: centre y 160 and height 40 give 120.
  ok->setPosition(240, c.y - ok->getContentSize().height / 2 - 20);
  addMenu(layer, {ok}, ids);
}

void showConfirmPopup(eng::Layer* layer, const std::string& text, eng::Ref* target, eng::MenuSel onCancel,
                      eng::MenuSel onOk, const PopupIds& ids) {
  if (!layer) return;
  addFrameAndText(layer, kPopupConfirmFrame, text, ids, true);
  addButtonPair(layer, makeButton(false, target, onCancel), makeButton(true, target, onOk), 96, 19, ids);
}

void showPurchasePopup(eng::Layer* layer, const std::string& text, eng::Ref* target, eng::MenuSel onCancel,
                       eng::MenuSel onOk, const PopupIds& ids, bool okOnLeft) {
  if (!layer) return;
  addFrameAndText(layer, kPopupAlertFrame, text, ids, true);
  eng::MenuItemImage* ok = makeButton(true, target, onOk);
  eng::MenuItemImage* cancel = makeButton(false, target, onCancel);
  // Only the sides change; each button keeps its images and its callback.
  if (okOnLeft) {
    addButtonPair(layer, ok, cancel, 112, 20, ids);
  } else {
    addButtonPair(layer, cancel, ok, 112, 20, ids);
  }
}

void showUpgradePopup(eng::Layer* layer, const std::string& text, eng::Ref* target, eng::MenuSel onOk) {
  if (!layer) return;
  const eng::Vec2 c = visibleCentre();
  eng::Sprite* frame = eng::Sprite::create(kPopupAlertFrame);
  frame->setPosition(240, 160);
  // The tags 42 to 44 are also those of popup_ids::kLobbyQuestion, so a removal by tag cannot tell
  // the two popups apart if one layer holds both.
  layer->addChild(frame, 1000010, 42);
  eng::Label* label = makeText(text);
  // Taking off half the label's height fixes its top edge at 30 above the centre, so a longer text
  // grows downwards.
  label->setPosition(c.x, c.y + 30 - label->getContentSize().height / 2);
  layer->addChild(label, 1500000010, 43);
  eng::MenuItemImage* ok = makeButton(true, target, onOk);
  ok->setPosition(c.x, c.y - 40);
  eng::Menu* menu = eng::Menu::create({ok});
  menu->setPosition(0, 0);
  layer->addChild(menu, 1500000010, 44);
}

void removePopup(eng::Layer* layer, const PopupIds& ids) {
  if (!layer) return;
  for (int tag : {ids.overlayTag, ids.frameTag, ids.labelTag, ids.menuTag}) {
    if (tag >= 0) layer->removeChildByTag(tag, true);
  }
}

void setMenusEnabled(eng::Layer* layer, bool on) {
  if (!layer) return;
  // Looks at direct children only; a menu nested deeper keeps its state. A popup's own menu is a
  // direct child too, so disabling has to happen before the popup is added, or its buttons would
  // be dead.
  for (eng::Node* child : layer->getChildren()) {
    if (auto* menu = dynamic_cast<eng::Menu*>(child)) menu->setEnabled(on);
  }
}

eng::Sprite* showLoadingIcon(eng::Layer* layer, int z, int tag) {
  if (!layer) return nullptr;
  while (layer->getChildByTag(tag)) layer->removeChildByTag(tag, true);
  const eng::Vec2 c = visibleCentre();
  eng::Sprite* icon = eng::Sprite::create("loading_icon.png");
  icon->setPosition(c);
  icon->setScale(0.5f);
  // One full turn a second without an end: the icon spins until its node is removed, which is the
  // caller's job.
  icon->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 360)));
  layer->addChild(icon, z, tag);
  return icon;
}
