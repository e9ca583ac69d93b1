#include "engine/Label.h"

#include <algorithm>
#include <cstdio>

#include "engine/Director.h"

namespace eng {

namespace {

// Code points per line: every byte that is not a UTF-8 continuation byte starts one.
std::vector<size_t> lineLengths(const std::string& text) {
  std::vector<size_t> lines(1, 0);
  for (unsigned char c : text) {
    if (c == '\n') {
      lines.push_back(0);
    } else if ((c & 0xC0) != 0x80) {
      ++lines.back();
    }
  }
  return lines;
}

std::string fmt(float v) {
  char buf[32];
  snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Label* Label::create(const std::string& text, const std::string& font, float size) {
  auto* l = new Label();
  l->font_ = font;
  l->size_ = size;
  l->text_ = text;
  l->measure();
  return autoreleased(l);
}

Label* Label::create(const std::string& text, const std::string& font, float size, const Size& box,
                     TextAlign h, VertAlign v) {
  auto* l = new Label();
  l->font_ = font;
  l->size_ = size;
  l->text_ = text;
  l->box_ = box;
  l->hasBox_ = true;
  l->hAlign_ = h;
  l->vAlign_ = v;
  l->measure();
  return autoreleased(l);
}

void Label::measure() {
  auto lines = lineLengths(text_);
  size_t widest = *std::max_element(lines.begin(), lines.end());
  Size s(static_cast<float>(widest) * size_ * 0.5f, static_cast<float>(lines.size()) * size_ * 1.25f);
  // A box side of 0 follows the text, as a box of (width, 0) asks for.
  if (hasBox_) {
    if (box_.width > 0) s.width = box_.width;
    if (box_.height > 0) s.height = box_.height;
  }
  setContentSize(s);
}

void Label::setString(const std::string& text) {
  text_ = text;
  measure();
}

int Label::lineCount() const { return static_cast<int>(lineLengths(text_).size()); }

std::string Label::describe() const {
  return "text=\"" + text_ + "\" font=" + font_ + " size=" + fmt(size_);
}

// --- digit atlas ---

LabelAtlas::LabelAtlas() = default;

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMap, int itemWidth,
                               int itemHeight, char startChar) {
  auto* l = new LabelAtlas();
  l->map_ = charMap;
  l->itemW_ = itemWidth;
  l->itemH_ = itemHeight;
  l->start_ = startChar;
  l->setString(text);
  return autoreleased(l);
}

void LabelAtlas::setString(const std::string& text) {
  text_ = text;
  float s = Director::shared().getContentScaleFactor();
  if (s <= 0) s = 1;
  setContentSize(Size(static_cast<float>(text_.size()) * static_cast<float>(itemW_) / s,
                      static_cast<float>(itemH_) / s));
}

std::string LabelAtlas::describe() const { return "text=\"" + text_ + "\" charMap=" + map_; }

}  // namespace eng
