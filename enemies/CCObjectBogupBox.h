#pragma once
// The gold sack dropped after a stage's last wave: lies until shot, then spins away
// and reports a kill of kind 888, which the battle turns into its gold.
#include "enemies/PickupWalker.h"

class CCObjectBogupBox : public PickupWalker {
 public:
  static constexpr float kLieTime = 5.0f;

  ~CCObjectBogupBox() override;
  void initWith(const eng::Vec2& at) override;
  void runZomAni() override;
  void DelayTimeEndCallBack(eng::Node*) override;
  void start_go_MonsterEndCallBack(eng::Node*) override;
  void damageNpc(int damage, int bonus, int headshot, int gunType, int snooperCount) override;
  void AttSwatCarTick(float) override;
  void MonsterRealDieEndCallBack(eng::Node*) override { endDeath(); }
  void setURL(const char* url) override;
  const char* className() const override { return "CCObjectBogupBox"; }

  const std::string& url() const { return m_pUrl; }
  // The part after the last "/" of a picture address (the whole text without one).
  static std::string fileNameOf(const std::string& url);

 protected:
  std::string m_pUrl;

  const WalkerTraits& traits() const override;
  virtual const char* bodyPicture() const { return "playscene_ui/gold_sack.png"; }
  virtual void addDecoration();
  virtual void postKill(int bonus, int headshot, int x, int y, int snooperCount, int gunType);
};
