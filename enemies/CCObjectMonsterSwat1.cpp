/*
 * Replaces the stepwise walk with one timed move to the goal, followed by bursts of strikes. Two
 * timers alternate there: attSoundTick counts the strikes of a burst and attTick opens the next
 * one after a pause. Callbacks are named through the base class, and schedule and unschedule have
 * to use the same name.
 */
#include "enemies/CCObjectMonsterSwat1.h"

#include "engine/Actions.h"

const WalkerTraits& CCObjectMonsterSwat1::traits() const {
  static const WalkerTraits t{
      .kind = MonsterKind::Swat1, .strikeSound = "zombie/EFF_Zom_Att_SWAT", .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterSwat1::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::range("zom61/run/run_zom_6-3_%d.png", 1, 6, 1.0f / 7);
    m.att = pictures::range("zom61/att/att_zom_6-3_%d.png", 1, 6, 1.0f / 7);
    m.die =
        pictures::list("zom61/die_type1/dietype1_zom_6-3_%d.png", {1, 2, 3, 4, 5, 5, 6, 6, 7, 7}, 1.0f / 15);
    m.deathSound = "zombie/die/EFF_Zom_Death_Male_Common";
    return m;
  }();
  return l;
}

void CCObjectMonsterSwat1::initWith(const eng::Vec2& at) {
  initCommon(traits().kind, look().run.frames.front(), at);
}

void CCObjectMonsterSwat1::start_go_monster() {
  applyModes(true);
  runZomAni();
  setPosition(static_cast<float>(m_nStartX), static_cast<float>(m_nStartY));
  if (!m_pBody) return;
  m_pBody->setVisible(true);
  m_pBody->runAction(eng::Sequence::create(
      {eng::DelayTime::create(kStartDelay),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::DelayTimeEndCallBack))}));
}

void CCObjectMonsterSwat1::start_now_monster() {
  runZomAni();
  setPosition(static_cast<float>(m_nStartX), static_cast<float>(m_nStartY));
  if (m_pBody) m_pBody->setVisible(true);
  // The move takes its duration here, before applyModes, so a walk time shortened by head mode 1
  // does not alter the move already running.
  straightMove();
  applyModes(true);
  postColourNotice();
}

void CCObjectMonsterSwat1::postColourNotice() {
  if (m_bDarkArmour)
    postKeyText("DarkZomCCNpc");
  else if (m_nHeadMode == 1 || m_nHeadMode == 2)
    postKeyText("HeadRedZomCCNpc");
  else if (m_nColourMode >= 1 && m_nColourMode <= 3)
    postKeyText(m_nColourMode == 1 ? "RedZomCCNpc" : m_nColourMode == 2 ? "BlueZomCCNpc" : "MiniZomCCNpc");
}

void CCObjectMonsterSwat1::DelayTimeEndCallBack(eng::Node*) {
  // start_go_monster has already started the run loop, so it is stopped before runZomAni starts it
  // again.
  stopBodyAndNode();
  if (m_pBody) m_pBody->setVisible(true);
  runZomAni();
  setPosition(static_cast<float>(m_nStartX), static_cast<float>(m_nStartY));
  straightMove();
}

// The whole way in one move: the step plays no part, so the red wave's speed-up does not reach it.
void CCObjectMonsterSwat1::straightMove() {
  runAction(eng::Sequence::create(
      {eng::MoveTo::create(m_fWalkTime, eng::Vec2(static_cast<float>(m_nEndX), static_cast<float>(m_nEndY))),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::start_go_MonsterEndCallBack))}));
}

void CCObjectMonsterSwat1::start_go_MonsterEndCallBack(eng::Node*) {
  stopBodyAndNode();
  startBurst();
}

void CCObjectMonsterSwat1::startBurst() {
  playAttack();
  m_nStrikeCount = 0;
  schedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick), kBurstGap);
}

void CCObjectMonsterSwat1::attSoundTick(float) {
  // The fifth tick swaps the timers but still strikes below. Strikes fall at 0.15, 0.30, 0.45,
  // 0.60 and 0.75 s; with the default pause of 2 s the next burst starts at 2.75 s.
  if (++m_nStrikeCount >= kBurstStrikes) {
    m_nStrikeCount = 0;
    unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick));
    schedule(ENG_TIMER(CCObjectMonsterNormalZom::attTick), burstPause());
  }
  strikeNow();
}

void CCObjectMonsterSwat1::attTick(float) {
  // Unscheduled before the dead check, so the timer also ends for a dead man.
  unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attTick));
  if (m_bDead) return;
  stopBodyAndNode();
  startBurst();
}
