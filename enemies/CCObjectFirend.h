#pragma once
// A friend-picture target: drops in, lies 5 s, and when shot spins away like the
// gold sack, reporting "DieFriendSelfCCNpc" as text.
#include "enemies/CCObjectBogupBox.h"

class CCObjectFirend : public CCObjectBogupBox {
 public:
  static constexpr float kDropTo = 190;

  void runZomAni() override;
  void DelayTimeEndCallBack(eng::Node*) override;
  const char* className() const override { return "CCObjectFirend"; }

 protected:
  const WalkerTraits& traits() const override;
  const char* bodyPicture() const override { return "playscene_ui/friend_f.png"; }
  void addDecoration() override;
  void postKill(int bonus, int headshot, int x, int y, int snooperCount, int gunType) override;
};
