/*
 * Walks step by step and pauses for a summons in each of three x bands. A band hit stops the walk
 * and plays the pose, whose end posts the summoner's position and calls waitZom. At the goal one
 * attack is played, with its strike and departure on separate timers.
 */
#include "enemies/CCObjectMonsterCrazy.h"

#include <cstdio>

#include "engine/Actions.h"
#include "engine/Notification.h"

namespace {
// Eleven pictures played twice: 2 s.
const MonsterAnim& poseAnim() {
  static const MonsterAnim a = [] {
    MonsterAnim p = pictures::range("zom71/run_att/run2_zom_7-1_%d.png", 1, 11, 1.0f / 11);
    // The frames are copied first because a vector must not be given its own range to insert.
    const auto once = p.frames;
    p.frames.insert(p.frames.end(), once.begin(), once.end());
    return p;
  }();
  return a;
}
}  // namespace

const WalkerTraits& CCObjectMonsterCrazy::traits() const {
  static const WalkerTraits t{
      .kind = MonsterKind::Crazy, .strikeSound = "zombie/EFF_Zom_Att_Kite", .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterCrazy::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::range("zom71/run/run1_zom_7-1_%d.png", 1, 12, 1.0f / 12);
    m.att = pictures::list("zom71/att/att_zom_7-1_%d.png",
                           {1, 1, 2, 3, 3, 3, 3, 4, 5, 5, 6, 6, 7, 8, 9, 10, 11, 12}, 1.0f / 18);
    m.die = pictures::list("zom71/die_type1/dietype1_zom_7-1_%d.png", {1, 2, 3, 4, 5, 5, 6, 6}, 1.0f / 11);
    m.deathSound = "zombie/die/EFF_Zom_Death_Male_Common";
    return m;
  }();
  return l;
}

// Runs after construction, when the virtual traits() and look() already reach the most derived
// class.
void CCObjectMonsterCrazy::initWith(const eng::Vec2& at) {
  initCommon(traits().kind, look().run.frames.front(), at);
}

void CCObjectMonsterCrazy::start_go_MonsterEndCallBack(eng::Node*) {
  advance();
  // The goal is tested on the m_fPosX just advanced, while the bands below use the node's actual
  // position.
  if (m_fPosX >= m_nEndX) {
    onGoal();
    return;
  }
  const float x = getPositionX();
  bool* band = nullptr;
  // Bounds are exclusive and each flag is spent once: at x 250 the first band triggers, and a
  // later step ending at 290 finds the flag set and walks on.
  if (x > 200 && x < 300 && !m_bSummonBand1)
    band = &m_bSummonBand1;
  else if (x > 400 && x < 500 && !m_bSummonBand2)
    band = &m_bSummonBand2;
  else if (x > 650 && x < 750 && !m_bSummonBand3)
    band = &m_bSummonBand3;
  if (!band) {
    moveOn(ENG_CALLN(CCObjectMonsterNormalZom::start_go_MonsterEndCallBack));
    return;
  }
  *band = true;
  // Ends the walking loop before the pose starts, or both would change the body's picture.
  stopBodyAndNode();
  summon_monster();
}

void CCObjectMonsterCrazy::summon_monster() {
  if (!m_pBody) return;
  m_pBody->runAction(eng::Sequence::create(
      {animate(poseAnim()),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::summon_monsterEndCallBack))}));
}

void CCObjectMonsterCrazy::summon_monsterEndCallBack(eng::Node*) {
  char text[kTextSize] = {};
  // The position is cut to whole numbers, so x 250.8 is sent as 250.
  std::snprintf(text, sizeof text, "[{ \"x\" : \"%d\"  ,  \"y\" : \"%d\"}] ",
                static_cast<int>(getPositionX()), static_cast<int>(getPositionY()));
  eng::NotificationCenter::shared().post("summonCCNpc", eng::Payload::ofText(text));
  waitZom(0.01f);
}

void CCObjectMonsterCrazy::onGoal() {
  stopBodyAndNode();
  playAttack();
  // The attack pictures last one second, 18 at 1/18 s, so the strike comes as they end and
  // departure 0.2 s later.
  schedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick), kStrikeAt);
  leaveAfter(kLeaveAt);
}

void CCObjectMonsterCrazy::attTick(float) {
  // Scheduled timers repeat, so this one removes itself on its first tick.
  unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attTick));
  // A dead summoner is left alone, since stopping its actions would cut off the death sequence.
  if (!m_bDead) stopBodyAndNode();
}
