#pragma once
// Menus of image buttons, and the hold-to-repeat fire control.
//
// Touch dispatch (design coordinates): menus, hold buttons, table views and
// touch-enabled layers of the running scene are offered a touch from the top of
// the drawing order down; the first that claims it swallows it. A menu claims a
// touch that begins inside an enabled, visible item (with visible ancestors) while
// the menu itself is enabled and visible; the item is selected, and activated when
// the touch ends inside it. Disabled menus and plain sprites claim nothing.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace eng {

class Sprite;

class MenuItem : public Node {
 public:
  const char* className() const override { return "MenuItem"; }
  void setTarget(Ref* target, MenuSel sel) { obj_ = target; sel_ = sel; }
  virtual void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selected_; }
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  virtual void activate();  // calls the call-back with this item as sender (enabled items only)
  Rect rect() const;        // in the parent's (the menu's) space

 protected:
  MenuItem();

 private:
  Ref* obj_ = nullptr;
  MenuSel sel_ = nullptr;
  bool enabled_ = true;
  bool selected_ = false;
};

// Shows the normal, pressed or disabled node as its state says.
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* pressed, Node* disabled, Ref* target, MenuSel sel);
  const char* className() const override { return "MenuItemSprite"; }
  std::string describe() const override;
  void setEnabled(bool on) override;
  void selected() override;
  void unselected() override;
  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return pressed_; }
  Node* getDisabledImage() const { return disabled_; }

 protected:
  MenuItemSprite() = default;
  void init(Node* normal, Node* pressed, Node* disabled);
  void updateImages();

 private:
  Node* normal_ = nullptr;
  Node* pressed_ = nullptr;
  Node* disabled_ = nullptr;
};

class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create(const std::string& normal, const std::string& pressed, Ref* target,
                               MenuSel sel);
  static MenuItemImage* create(const std::string& normal, const std::string& pressed,
                               const std::string& disabled, Ref* target, MenuSel sel);
  const char* className() const override { return "MenuItemImage"; }
};

class Menu : public Layer {
 public:
  // Placed at (0, 0) with the design size, so item positions read as the parent's coordinates.
  static Menu* create();
  static Menu* create(std::initializer_list<MenuItem*> items);
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  ~Menu() override;
  const char* className() const override { return "Menu"; }
  // Ignored: the anchor stays (0, 0) so the items keep the parent's coordinates
  // whatever anchor the game asks for.
  void setAnchorPoint(const Vec2&) override {}
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  void alignItemsHorizontallyWithPadding(float padding);
  void alignItemsVerticallyWithPadding(float padding);

  // Touch handling used by the dispatcher.
  bool touchBegan(const Vec2& p) override;
  void touchMoved(const Vec2& p) override;
  void touchEnded(const Vec2& p) override;
  void touchCancelled(const Vec2& p) override;
  MenuItem* itemAt(const Vec2& designPoint) const;

 protected:
  Menu();

 private:
  bool enabled_ = true;
  MenuItem* selected_ = nullptr;
};

// Fire control: press, repeats every repeatInterval seconds while held (the first
// repeat one interval after the press), release. Repeats are driven by the frame clock.
enum class HoldEvent { Pressed, Repeat, Released };
using HoldSel = void (Ref::*)(Ref* sender, HoldEvent event);
#define ENG_HOLD(m) static_cast<eng::HoldSel>(&m)

// Content size = the normal picture's, anchor (0.5, 0.5); the Pressed and Released
// events are sent from the touch, the repeats from a timer of the button.
class HoldButton : public Layer {
 public:
  static HoldButton* create(const std::string& normal, const std::string& pressed, Ref* target, HoldSel sel);
  ~HoldButton() override;
  const char* className() const override { return "HoldButton"; }
  std::string describe() const override;
  void setRepeatInterval(float seconds) { interval_ = seconds; }
  float getRepeatInterval() const { return interval_; }
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  bool isHeld() const { return held_; }

  bool touchBegan(const Vec2& p) override;
  void touchEnded(const Vec2& p) override;
  void touchCancelled(const Vec2& p) override;

 protected:
  HoldButton() = default;
  void tick(float dt);

 private:
  Sprite* normal_ = nullptr;
  Sprite* pressed_ = nullptr;
  Ref* obj_ = nullptr;
  HoldSel sel_ = nullptr;
  float interval_ = 0.1f;
  bool enabled_ = true;
  bool held_ = false;
};

}  // namespace eng
