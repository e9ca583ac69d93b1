/*
 * Holds plain value types and the member-function pointer types used for call-backs. Rect derives
 * its edges from a Vec2 origin and a Size, and the macros turn a subclass method into one of the
 * pointer types.
 */
#pragma once
// Small value types of the engine: points, sizes, rectangles, colours, selectors.
#include <cstdint>
#include <string>
#include <utility>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  Vec2() = default;
  Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
};

struct Size {
  float width = 0, height = 0;
  Size() = default;
  Size(float w, float h) : width(w), height(h) {}
  Size operator*(float s) const { return {width * s, height * s}; }
  Size operator/(float s) const { return {width / s, height / s}; }
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

// A negative size is not normalised: a width of -5 puts maxX left of minX, and contains is then
// false for every point.
struct Rect {
  Vec2 origin;
  Size size;
  Rect() = default;
  Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  float minX() const { return origin.x; }
  float maxX() const { return origin.x + size.width; }
  float minY() const { return origin.y; }
  float maxY() const { return origin.y + size.height; }
  float midX() const { return origin.x + size.width / 2; }
  float midY() const { return origin.y + size.height / 2; }
  // Inclusive on all edges.
  bool contains(const Vec2& p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Touching edges count as an overlap: spans 0 to 10 and 10 to 20 intersect, because 10 < 10 is
  // false.
  bool intersects(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
  }
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
};
struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

class Ref;
class Node;
struct Payload;

// Call-backs are member functions of Ref subclasses. Cast with the macros below.
using TimerSel = void (Ref::*)(float dt);
using CallSel = void (Ref::*)();
using CallNodeSel = void (Ref::*)(Node* sender);
using MenuSel = void (Ref::*)(Ref* sender);
using NoticeSel = void (Ref::*)(const Payload& payload);

}  // namespace eng

// m is written Class::method. The cast checks the parameter list and picks the matching overload,
// but it forgets the class, so the pointer may only be called on an object that really has that
// method.
#define ENG_TIMER(m) static_cast<eng::TimerSel>(&m)
#define ENG_CALL(m) static_cast<eng::CallSel>(&m)
#define ENG_CALLN(m) static_cast<eng::CallNodeSel>(&m)
#define ENG_MENU(m) static_cast<eng::MenuSel>(&m)
#define ENG_NOTICE(m) static_cast<eng::NoticeSel>(&m)
