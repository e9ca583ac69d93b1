#pragma once
// Scripted tilt for runs without a device: "--tilt S:X" reports an acceleration of X
// on the device's x axis once S seconds of play have passed (repeatable, any order).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/Director.h"

namespace host {

class ScriptedTilt {
 public:
  // "S:X"; false when the text is not two numbers or S is negative.
  bool add(const char* text) {
    Sample s;
    char tail = 0;
    if (std::sscanf(text, "%lf:%f%c", &s.at, &s.x, &tail) != 2 || s.at < 0) return false;
    samples_.insert(std::upper_bound(samples_.begin(), samples_.end(), s,
                                     [](const Sample& a, const Sample& b) { return a.at < b.at; }),
                    s);
    return true;
  }
  // Once a frame: queues every sample whose time has come.
  void onFrame() {
    eng::Director& d = eng::Director::shared();
    while (next_ < samples_.size() && d.getTotalTime() >= samples_[next_].at) {
      d.queueAcceleration(samples_[next_].x, 0, 0);
      std::printf("host: tilt %.2f at %.2f s\n", static_cast<double>(samples_[next_].x), d.getTotalTime());
      ++next_;
    }
  }

 private:
  struct Sample {
    double at = 0;
    float x = 0;
  };
  std::vector<Sample> samples_;
  size_t next_ = 0;
};

}  // namespace host
