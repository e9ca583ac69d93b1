#pragma once
// The body and head rectangles a shot is tested against, per object kind.

struct HitBox {
  float dx, dy, w, h;
};

struct KindHitBoxes {
  int kind;
  HitBox body;
  HitBox head;
  bool hasHead;
};

// The small swat car's body (in place of its kind's own).
inline constexpr HitBox kSmallSwatCarBody{-15, -50, 80, 80};

// The kind's rectangles; nullptr for a kind no shot hits.
const KindHitBoxes* hitBoxesOf(int kind);
