#pragma once
// Throws at the battle's view once in each of three x bands (250-350, 450-550,
// 700-800) until the battle accepts one; shared by the swimming duck, the
// water-skier and Boss2.
#include "engine/Node.h"

class BandThrower {
 public:
  virtual ~BandThrower() = default;

  bool m_bAttacked = false;  // written by the battle when it accepts a throw
  bool m_bThrowBand1 = false;
  bool m_bThrowBand2 = false;
  bool m_bThrowBand3 = false;

  // The band (0 to 2) whose open interval holds x and is still unused, marked as
  // used; -1 for none, and always -1 once a throw was accepted.
  int takeBand(float x);
  void clearBands() { m_bAttacked = m_bThrowBand1 = m_bThrowBand2 = m_bThrowBand3 = false; }

  // The battle's way to reach a thrower by the key of its record: the live band
  // attacker under the battlefield node with tag key + 100000, or nullptr when that
  // child is missing, dead or of another kind.
  static BandThrower* findLive(const eng::Node* field, int key);
};
