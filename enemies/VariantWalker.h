#pragma once
// Walker core of the enemies that depart from the plain walker: the template's mode
// rules with parts left out, the death-time mirror and knock-back variants, the strike
// cycle with class delays, band throws and the leave-after-arrival timer.
#include "enemies/BandThrower.h"
#include "enemies/CCObjectMonsterNormalZom.h"

class VariantWalker : public CCObjectMonsterNormalZom {
 protected:
  enum class Mirror { Flip, FlipAndShift, None };  // None: no draw at all
  enum class Knock { Full, Short, SixOnly, None };

  virtual Mirror mirrorStyle() const { return Mirror::Flip; }
  virtual Knock knockStyle() const { return Knock::Full; }
  void deathMirror() override;
  void knockBack(int gunType) override;
  // Weapon 7, one time in ten: a short jump without a spin.
  void shortThrow();

  // Stops, plays the attack once, strikes after strikeDelay (at once for 0) and
  // runs attTick after the attack interval.
  void strikeCycle(float strikeDelay);
  void strikeNow();                // the template's strike: sound and "damage10BTG"
  void showAtSummonX();            // stops, shows node and body at (summon x, start y)
  void leaveAfter(float seconds);  // removeTick once, after the delay
  // A throw when the node stands in an unused band: stops, starts the throw
  // animation and posts the record; true when the walk step ends there.
  bool throwInBand(BandThrower& bands, const char* notice);
};
