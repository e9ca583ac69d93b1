#include "engine/Menu.h"

#include "engine/Sprite.h"

namespace eng {

namespace {

bool shownWithAncestors(const Node* n) {
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

// Hit test against the bounding box, in the parent's space.
bool hits(const Node* n, const Vec2& designPoint) {
  const Node* parent = n->getParent();
  Vec2 p = parent ? parent->convertToNodeSpace(designPoint) : designPoint;
  return n->getBoundingBox().contains(p);
}

void placeImage(Node* item, Node* image, int z) {
  if (!image) return;
  image->setAnchorPoint(Vec2(0, 0));
  image->setPosition(0, 0);
  item->addChild(image, z);
}

}  // namespace

// --- MenuItem ---

MenuItem::MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

void MenuItem::activate() {
  if (!enabled_ || !obj_ || !sel_) return;
  // The call-back may remove this item or its menu.
  RefGuard self(this);
  RefGuard target(obj_);
  (obj_->*sel_)(this);
}

Rect MenuItem::rect() const { return getBoundingBox(); }

// --- MenuItemSprite ---

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, Node* disabled, Ref* target,
                                       MenuSel sel) {
  auto* item = new MenuItemSprite();
  item->init(normal, pressed, disabled);
  item->setTarget(target, sel);
  return autoreleased(item);
}

void MenuItemSprite::init(Node* normal, Node* pressed, Node* disabled) {
  normal_ = normal;
  pressed_ = pressed;
  disabled_ = disabled;
  placeImage(this, normal_, 0);
  placeImage(this, pressed_, 0);
  placeImage(this, disabled_, 0);
  if (normal_) setContentSize(normal_->getContentSize());
  updateImages();
}

void MenuItemSprite::updateImages() {
  Node* shown = normal_;
  if (!isEnabled()) {
    if (disabled_) shown = disabled_;
  } else if (isSelected() && pressed_) {
    shown = pressed_;
  }
  for (Node* n : {normal_, pressed_, disabled_})
    if (n) n->setVisible(n == shown);
}

void MenuItemSprite::setEnabled(bool on) {
  MenuItem::setEnabled(on);
  updateImages();
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImages();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImages();
}

std::string MenuItemSprite::describe() const {
  std::string d = std::string("enabled=") + (isEnabled() ? "1" : "0") + " selected=" + (isSelected() ? "1" : "0");
  if (auto* s = dynamic_cast<Sprite*>(normal_)) d += " normal=" + s->getPicture();
  return d;
}

// --- MenuItemImage ---

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed, Ref* target,
                                     MenuSel sel) {
  return create(normal, pressed, "", target, sel);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                     const std::string& disabled, Ref* target, MenuSel sel) {
  auto* item = new MenuItemImage();
  item->init(normal.empty() ? nullptr : Sprite::create(normal), pressed.empty() ? nullptr : Sprite::create(pressed),
             disabled.empty() ? nullptr : Sprite::create(disabled));
  item->setTarget(target, sel);
  return autoreleased(item);
}

// --- Menu ---

Menu::Menu() {
  setTouchEnabled(true);
  setPosition(0, 0);
}

Menu::~Menu() {
  if (selected_) selected_->release();
}

Menu* Menu::create() { return autoreleased(new Menu()); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
  return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  auto* m = new Menu();
  for (MenuItem* i : items)
    if (i) m->addChild(i);
  return autoreleased(m);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
  float total = -padding;
  for (Node* c : getChildren()) total += c->getContentSize().width * c->getScaleX() + padding;
  float x = -total / 2;
  for (Node* c : getChildren()) {
    float w = c->getContentSize().width * c->getScaleX();
    c->setPosition(x + w / 2, 0);
    x += w + padding;
  }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
  float total = -padding;
  for (Node* c : getChildren()) total += c->getContentSize().height * c->getScaleY() + padding;
  float y = total / 2;
  for (Node* c : getChildren()) {
    float h = c->getContentSize().height * c->getScaleY();
    c->setPosition(0, y - h / 2);
    y -= h + padding;
  }
}

MenuItem* Menu::itemAt(const Vec2& designPoint) const {
  const auto& kids = getChildren();
  // Topmost first: later children draw over earlier ones.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    if (hits(item, designPoint)) return item;
  }
  return nullptr;
}

bool Menu::touchBegan(const Vec2& p) {
  if (!enabled_ || selected_ || !shownWithAncestors(this)) return false;
  MenuItem* item = itemAt(p);
  if (!item) return false;
  item->retain();  // held until the touch ends, even if removed meanwhile
  selected_ = item;
  item->selected();
  return true;
}

void Menu::touchMoved(const Vec2& p) {
  if (!selected_) return;
  bool inside = selected_->getParent() == this && hits(selected_, p);
  if (inside != selected_->isSelected()) {
    if (inside)
      selected_->selected();
    else
      selected_->unselected();
  }
}

void Menu::touchEnded(const Vec2& p) {
  if (!selected_) return;
  RefGuard self(this);
  MenuItem* item = selected_;
  selected_ = nullptr;
  item->unselected();
  bool inside = item->getParent() == this && item->isEnabled() && item->isVisible() && hits(item, p);
  if (inside && enabled_) item->activate();
  item->release();
}

void Menu::touchCancelled(const Vec2&) {
  if (!selected_) return;
  MenuItem* item = selected_;
  selected_ = nullptr;
  item->unselected();
  item->release();
}

// --- HoldButton ---

HoldButton* HoldButton::create(const std::string& normal, const std::string& pressed, Ref* target, HoldSel sel) {
  auto* b = new HoldButton();
  b->setTouchEnabled(true);
  b->setAnchorPoint(Vec2(0.5f, 0.5f));
  b->setContentSize(Size(0, 0));
  b->obj_ = target;
  b->sel_ = sel;
  b->normal_ = normal.empty() ? nullptr : Sprite::create(normal);
  b->pressed_ = pressed.empty() ? nullptr : Sprite::create(pressed);
  placeImage(b, b->normal_, 0);
  placeImage(b, b->pressed_, 0);
  if (b->normal_) b->setContentSize(b->normal_->getContentSize());
  if (b->pressed_) b->pressed_->setVisible(false);
  return autoreleased(b);
}

HoldButton::~HoldButton() { unscheduleAllSelectors(); }

std::string HoldButton::describe() const {
  std::string d = std::string("enabled=") + (enabled_ ? "1" : "0") + " held=" + (held_ ? "1" : "0");
  if (normal_) d += " normal=" + normal_->getPicture();
  return d;
}

namespace {
void showHeld(Sprite* normal, Sprite* pressed, bool held) {
  if (!pressed) return;
  pressed->setVisible(held);
  if (normal) normal->setVisible(!held);
}
}  // namespace

void HoldButton::setEnabled(bool on) {
  enabled_ = on;
  // Disabling in the middle of a hold ends it, so the holder sees a Released.
  if (!on && held_) touchCancelled(Vec2());
}

bool HoldButton::touchBegan(const Vec2& p) {
  if (!enabled_ || held_ || !shownWithAncestors(this) || !hits(this, p)) return false;
  RefGuard self(this);
  held_ = true;
  showHeld(normal_, pressed_, true);
  schedule(ENG_TIMER(HoldButton::tick), interval_);
  if (obj_ && sel_) {
    RefGuard target(obj_);
    (obj_->*sel_)(this, HoldEvent::Pressed);
  }
  return true;
}

void HoldButton::tick(float) {
  if (!held_) return;
  if (obj_ && sel_) {
    RefGuard self(this);
    RefGuard target(obj_);
    (obj_->*sel_)(this, HoldEvent::Repeat);
  }
}

void HoldButton::touchEnded(const Vec2&) {
  if (!held_) return;
  RefGuard self(this);
  held_ = false;
  unschedule(ENG_TIMER(HoldButton::tick));
  showHeld(normal_, pressed_, false);
  if (obj_ && sel_) {
    RefGuard target(obj_);
    (obj_->*sel_)(this, HoldEvent::Released);
  }
}

void HoldButton::touchCancelled(const Vec2& p) { touchEnded(p); }

}  // namespace eng
