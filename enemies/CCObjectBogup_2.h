#pragma once
// The endless play's first crate: always the uber-shot reward, code 5.
#include "enemies/CCObjectBogup_1.h"

class CCObjectBogup_2 : public CCObjectBogup_1 {
 public:
  static constexpr int kCode = 5;
  const char* className() const override { return "CCObjectBogup_2"; }

 protected:
  const WalkerTraits& traits() const override;
  const char* folder() const override { return "bogup2"; }
  int drawCode() override { return kCode; }
};
