/*
 * Gives the gold thief its pictures and a hit-point count that only hits reduce. Starting runs the
 * ordinary thief's start and then restores the count, and damage is a fixed loss.
 */
#include "enemies/CCObjectMonsterGoldThief.h"

const WalkerTraits& CCObjectMonsterGoldThief::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::GoldThief, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterGoldThief::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::repeated("zom34/run/run_zom_32_%d.png", 1, 12, 2, 1.0f / 24);
    m.att = pictures::repeated("zom34/att/att_zom_32_%d.png", 1, 10, 2, 0.05f);
    m.die = pictures::list("zom34/die_type1/die_zom_32_%d.png", {1, 2, 3, 4, 5, 6, 6, 7, 7, 8, 8, 9, 9},
                           1.0f / 13);
    m.deathSound = "zombie/die/EFF_Zom_Death_Male_Common";
    return m;
  }();
  return l;
}

// The template's start with every hit-point change undone.
void CCObjectMonsterGoldThief::start_go_monster() {
  const int hp = m_nHp;
  CCObjectMonsterThief::start_go_monster();
  // If the start turned 50 into 80, this puts 50 back.
  m_nHp = hp;
}

void CCObjectMonsterGoldThief::damageBody(int, int bonus, int headshot, int gunType, int snooperCount) {
  // Weapon damage and defence play no part: 35 hit points go to 25, 15, 5 and -5, so the fourth
  // ordinary hit kills.
  m_nHp -= gunType == 999 ? kBlastLoss : kLossPerHit;
  postKeyText("HitComboCCNpc");
  if (m_nHp > 0) return;
  deathSequence(bonus, headshot, gunType, snooperCount);
}
