#pragma once
// Text labels.
//
// True-type size metric (deterministic, no font files): each UTF-8 code point is
// fontSize * 0.5 wide, each line fontSize * 1.25 high; the content size is the
// widest line by the number of lines, or the box when one is given. Multi-line
// text is centred on the anchor.
//
// Digit-atlas labels: cells of itemWidth x itemHeight pixels of the character map,
// first cell = startChar; content size = characters x cell / content scale.
#include <string>

#include "engine/Node.h"
#include "engine/Tinted.h"

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class VertAlign { Top, Center, Bottom };

class Label : public Tinted<Node> {
 public:
  static Label* create(const std::string& text, const std::string& font, float size);
  static Label* create(const std::string& text, const std::string& font, float size,
                       const Size& box, TextAlign h = TextAlign::Center, VertAlign v = VertAlign::Top);
  const char* className() const override { return "Label"; }
  std::string describe() const override;

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const std::string& getFontName() const { return font_; }
  float getFontSize() const { return size_; }
  TextAlign getHorizontalAlignment() const { return hAlign_; }
  int lineCount() const;

 protected:
  Label();
  void measure();

 private:
  std::string text_, font_;
  float size_ = 12;
  Size box_;
  bool hasBox_ = false;
  TextAlign hAlign_ = TextAlign::Center;
  VertAlign vAlign_ = VertAlign::Top;
};

class LabelAtlas : public Tinted<Node> {
 public:
  static LabelAtlas* create(const std::string& text, const std::string& charMap, int itemWidth,
                            int itemHeight, char startChar);
  const char* className() const override { return "LabelAtlas"; }
  std::string describe() const override;
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const std::string& getCharMap() const { return map_; }

 protected:
  LabelAtlas();

 private:
  std::string text_, map_;
  int itemW_ = 0, itemH_ = 0;
  char start_ = '0';
};

}  // namespace eng
