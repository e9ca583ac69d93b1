#pragma once
// Scripted touches for runs without a person: "--touch S/down/X,Y" (also move, up)
// queues a touch at design point (X, Y) once S seconds of play have run; touches run
// in the given order, so a drag is a down, some moves and an up.
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/Director.h"

namespace host {

class ScriptedTouches {
 public:
  // "S/KIND/X,Y"; false when the text does not read so.
  bool add(const char* text) {
    Touch t;
    char kind[8] = {};
    char tail = 0;
    if (std::sscanf(text, "%lf/%7[a-z]/%f,%f%c", &t.at, kind, &t.x, &t.y, &tail) != 4 || t.at < 0) return false;
    if (!std::strcmp(kind, "down"))
      t.kind = Kind::Down;
    else if (!std::strcmp(kind, "move"))
      t.kind = Kind::Move;
    else if (!std::strcmp(kind, "up"))
      t.kind = Kind::Up;
    else
      return false;
    touches_.push_back(t);
    return true;
  }

  // Once a frame: queues every touch that is due.
  void onFrame() {
    eng::Director& d = eng::Director::shared();
    while (next_ < touches_.size() && touches_[next_].at <= d.getTotalTime()) {
      const Touch& t = touches_[next_++];
      const eng::Vec2 p(t.x, t.y);
      static const char* const kNames[] = {"down", "move", "up"};
      if (t.kind == Kind::Down) d.queueTouchBegan(p);
      if (t.kind == Kind::Move) d.queueTouchMoved(p);
      if (t.kind == Kind::Up) d.queueTouchEnded(p);
      std::printf("host: touch %s at (%.1f, %.1f) at %.2f s\n", kNames[static_cast<int>(t.kind)], t.x, t.y,
                  d.getTotalTime());
      std::fflush(stdout);
    }
  }

 private:
  enum class Kind { Down, Move, Up };
  struct Touch {
    double at = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0;
  };
  std::vector<Touch> touches_;
  size_t next_ = 0;
};

}  // namespace host
