/*
 * Drives a walker through its life as a chain of engine callbacks: a delayed start, one-second
 * moves until the recorded progress reaches the goal, repeated strikes there, then a death that is
 * reported before removal is asked for. Pictures play on the body while moves run on the node, so
 * pausing, striking or dying has to stop both. Positions and setZombie come before setKey, which
 * derives the step from them, and setMode comes before start_go_monster, which applies the modes.
 * Subclasses change the behaviour through virtual hooks such as traits, look, onGoal and
 * damageBody.
 */
#include "enemies/CCObjectMonsterNormalZom.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "core/Sound.h"
#include "enemies/MonsterPictures.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/ParticleEmitter.h"
#include "engine/Random.h"

namespace {

const char* const kMale = "zombie/die/EFF_Zom_Death_Male_Common";
const char* const kFemale = "zombie/die/EFF_Zom_Death_Female_Common";

// R8 and R8s both show eight pictures; R8s takes 1/9 s for each instead of 1/8 s, so its loop
// lasts about 0.89 s rather than 1 s.
enum Run { R12, R8, R8s };
enum Att { A18, A13, A12, A7 };

struct Skin {
  const char* folder;
  const char* number;
  const char* dieStem;
  Run run;
  Att att;
  bool female;
};

// The row index is the skin number, and buildSkin treats rows 0 and 9 specially, so reordering
// rows also means changing those tests. The row count is repeated as 12 and 11 in skinLook and as
// 12 in drawSkin. Both spellings of the die stem go straight into picture paths.
constexpr Skin kSkins[12] = {
    {"zom5/type_0", "5", "die_type1_zom_", R12, A18, false},
    {"zom5/type_1", "14", "dietype1_zom_", R8, A13, true},
    {"zom5/type_2", "15", "die_type1_zom_", R12, A18, false},
    {"zom5/type_3", "16", "die_type1_zom_", R8, A13, true},
    {"zom5/type_4", "17", "dietype1_zom_", R12, A12, false},
    {"zom5/type_5", "18", "dietype1_zom_", R8, A13, true},
    {"zom5/type_6", "19", "dietype1_zom_", R12, A18, false},
    {"zom5/type_7", "20", "dietype1_zom_", R8, A13, true},
    {"zom5/type_8", "21", "dietype1_zom_", R8, A13, false},
    {"zom72", "7-2", "dietype1_zom_", R8s, A7, true},
    {"zom5/type_9", "22", "dietype1_zom_", R12, A18, true},
    {"zom5/type_10", "23", "dietype1_zom_", R12, A18, false},
};

MonsterLook buildSkin(int index) {
  const Skin& s = kSkins[index];
  const std::string base = s.folder;
  const std::string num = s.number;
  MonsterLook look;
  const std::string run = base + "/run/run_zom_" + num + "_%d.png";
  switch (s.run) {
    case R12:
      look.run = pictures::range(run, 1, 12, 1.0f / 12);
      break;
    case R8:
      look.run = pictures::range(run, 1, 8, 0.125f);
      break;
    case R8s:
      look.run = pictures::range(run, 1, 8, 1.0f / 9);
      break;
  }
  // Repeated numbers hold a picture for longer. Each list has as many entries as its divisor, so
  // all four attacks last one second: 18 entries at 1/18 s, 7 entries at 1/7 s.
  const std::string att = base + "/att/att_zom_" + num + "_%d.png";
  switch (s.att) {
    case A18:
      look.att = pictures::list(att, {1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 9, 10, 10}, 1.0f / 18);
      break;
    case A13:
      look.att = pictures::list(att, {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}, 1.0f / 13);
      break;
    case A12:
      look.att = pictures::list(att, {1, 2, 3, 3, 4, 5, 6, 7, 8, 8, 9, 10}, 1.0f / 12);
      break;
    case A7:
      look.att = pictures::list(att, {1, 1, 2, 3, 4, 5, 6}, 1.0f / 7);
      break;
  }
  look.die = pictures::range(base + "/die_type1/" + s.dieStem + num + "_%d.png", 1, 8,
                             index == 0 ? 1.0f / 9 : 0.125f);
  // Row 9 has five appear pictures at 0.2 s where the others have four at 0.25 s, so both kinds
  // take one second.
  look.appear = index == 9 ? pictures::range("zom72/appear/app_zom_7-2_%d.png", 1, 5, 0.2f)
                           : pictures::range(base + "/appear/app_zom_" + num + "_%d.png", 1, 4, 0.25f);
  look.deathSound = s.female ? kFemale : kMale;
  return look;
}

}  // namespace

// The looks are built once, on the first call, and then shared by all walkers; the vector does not
// change afterwards, so returned references stay valid. An index out of range is clamped: -1 gives
// skin 0 and 15 gives skin 11.
const MonsterLook& CCObjectMonsterNormalZom::skinLook(int skin) {
  static const std::vector<MonsterLook> looks = [] {
    std::vector<MonsterLook> v;
    for (int i = 0; i < 12; ++i) v.push_back(buildSkin(i));
    return v;
  }();
  return looks[static_cast<size_t>(std::clamp(skin, 0, 11))];
}

const WalkerTraits& CCObjectMonsterNormalZom::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::NormalZom};
  return t;
}

int CCObjectMonsterNormalZom::drawSkin() { return static_cast<int>(eng::random::lrand48() % 12); }

const MonsterLook& CCObjectMonsterNormalZom::look() const { return skinLook(m_nSkin); }

void CCObjectMonsterNormalZom::playSound(const char* name) { PlaySoundEffect(name); }

eng::Animate* CCObjectMonsterNormalZom::animate(const MonsterAnim& anim) {
  return eng::Animate::create(pictures::animation(anim));
}

// --- set-up ---

void CCObjectMonsterNormalZom::initWith(const eng::Vec2& at) {
  // The skin has to be drawn first, because look() picks its picture set by m_nSkin and the next
  // line takes the first run picture from it.
  m_nSkin = drawSkin();
  initCommon(traits().kind, look().run.frames.front(), at);
}

// The factor is 1, 1.5, 2 and 2.5 for levels 1 to 4, then level - 2 up to level 20: level 5 gives
// 3 times and level 20 gives 18 times. Other levels, 0 and negatives included, give 20 times.
// Fractions are cut off, so 25 points at level 2 become 37.
int CCObjectMonsterNormalZom::hpForLevel(int hp, int level) {
  switch (level) {
    case 1:
      return hp;
    case 2:
      return static_cast<int>(hp * 1.5);
    case 3:
      return hp * 2;
    case 4:
      return static_cast<int>(hp * 2.5);
    default:
      return level >= 5 && level <= 20 ? hp * (level - 2) : hp * 20;
  }
}

// Multiplies the current hit points, so it belongs after setZombie, which overwrites them, and a
// second call would compound the factor.
void CCObjectMonsterNormalZom::setGameLevel(int level) { m_nHp = hpForLevel(m_nHp, level); }

void CCObjectMonsterNormalZom::setZombie(int damage, int attackInterval, int hp, int defence, float walkTime,
                                         int reward, int) {
  m_nDamage = damage;
  m_nAttackInterval = attackInterval;
  m_nHp = hp;
  m_nDefence = defence;
  m_fWalkTime = walkTime;
  m_nReward = reward;
  // The hook may alter the walk time just stored, so the guard has to run after it. The step is
  // not updated here; that waits for setKey.
  changeWalkTime();
  guardWalkTime("setZombie");
}

void CCObjectMonsterNormalZom::setMode(int colourMode, int headMode, int hpMode, int) {
  m_nColourMode = colourMode;
  m_nHeadMode = headMode;
  m_nHpMode = hpMode;
}

void CCObjectMonsterNormalZom::setStartX(int x) {
  m_nStartX = x;
  // Progress restarts at the start position, since the walk loop compares m_fPosX, not the node's
  // real position, with the goal.
  m_fPosX = static_cast<float>(x);
}

void CCObjectMonsterNormalZom::setKey(int key) {
  m_nKey = key;
  recomputeStep();
}

// The step is the distance covered by one 1 s move. With start 0, goal 400 and a walk time of 10
// it is 40, and the goal is reached after ten moves. The walk time must be non-zero here, which is
// why guardWalkTime runs before the calls that follow a change to it.
void CCObjectMonsterNormalZom::recomputeStep() {
  m_fStep = static_cast<float>(m_nEndX + m_nStartX) / m_fWalkTime;
}

// A walk time of zero or below would walk away for ever or give an endless step.
void CCObjectMonsterNormalZom::guardWalkTime(const char* where) {
  if (m_fWalkTime > 0) return;
  eng::log("WARN : monster %d kind %d walk time %f in %s, raised to %.2f", m_nKey, m_nKind,
           static_cast<double>(m_fWalkTime), where, static_cast<double>(kMinWalkTime));
  m_fWalkTime = kMinWalkTime;
}

// No change comes up one time in three, the other four results one time in six each. Since up to 4
// s can be taken off, a walk time of 4 or less may drop to zero or below and needs guardWalkTime
// afterwards.
void CCObjectMonsterNormalZom::jitterWalkTime() {
  const long j = eng::random::lrand48() % 3;
  const long s = eng::random::lrand48() % 2;
  m_fWalkTime = s == 1 ? m_fWalkTime + static_cast<float>(j) : m_fWalkTime - static_cast<float>(2 * j);
}

int CCObjectMonsterNormalZom::pickSkin(const int (&skins)[3]) { return skins[eng::random::lrand48() % 3]; }

// --- start and walk ---

void CCObjectMonsterNormalZom::applyModes(bool fireAura) {
  if (m_nHpMode == 2) m_nHp *= 2;
  if (m_nHpMode == 3) m_nHp *= 3;
  if (m_nHeadMode == 1) {
    m_fWalkTime = static_cast<float>(m_fWalkTime / 1.3);
    guardWalkTime("head mode");
    recomputeStep();
    m_nHp *= 2;
    if (fireAura) addFireAura();
  } else if (m_nHeadMode == 2) {
    m_nHp = static_cast<int>(m_nHp * 1.2);
    if (fireAura) addFireAura();
  }
  if (m_nColourMode == 1) {
    if (m_pBody) m_pBody->setColor({255, 140, 0});
    // Uses the walk time already shortened by head mode 1, so the two speed-ups combine. Only the
    // step changes, not m_fWalkTime, so a later recomputeStep drops the colour's factor of 1.2.
    m_fStep = static_cast<float>((m_nEndX + m_nStartX) / (m_fWalkTime / 1.2));
  } else if (m_nColourMode == 2) {
    if (m_pBody) m_pBody->setColor({0, 191, 255});
    m_nHp = static_cast<int>(m_nHp * 1.2);
  } else if (m_nColourMode == 3) {
    setScale(0.8f);
  }
}

void CCObjectMonsterNormalZom::start_go_monster() {
  applyModes(true);
  if (m_pBody)
    m_pBody->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kStartDelay),
         eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::DelayTimeEndCallBack))}));
  // At most one notice goes out, by rank: dark armour hides the head mode, and the head mode hides
  // the colour.
  if (m_bDarkArmour)
    postKeyText("DarkZomCCNpc");
  else if (m_nHeadMode == 1 || m_nHeadMode == 2)
    postKeyText("HeadRedZomCCNpc");
  else if (m_nColourMode == 1)
    postKeyText("RedZomCCNpc");
  else if (m_nColourMode == 2)
    postKeyText("BlueZomCCNpc");
  else if (m_nColourMode == 3)
    postKeyText("MiniZomCCNpc");
}

void CCObjectMonsterNormalZom::runZomAni() {
  if (m_pBody) m_pBody->runAction(eng::RepeatForever::create(animate(look().run)));
}

void CCObjectMonsterNormalZom::DelayTimeEndCallBack(eng::Node*) {
  if (m_pBody) m_pBody->setVisible(true);
  runZomAni();
  setPosition(static_cast<float>(m_nStartX), static_cast<float>(m_nStartY));
  // The first move aims at start plus one step and also carries the walker from the start height
  // to the goal height. Progress still stands at the start until the callback advances it.
  runAction(eng::Sequence::create(
      {eng::MoveTo::create(1.0f, eng::Vec2(m_nStartX + m_fStep, static_cast<float>(m_nEndY))),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::start_go_MonsterEndCallBack))}));
}

// Aims one step past the recorded progress without changing it; the walk callback advances it once
// the move has finished. An interrupted move can therefore be issued again with the same target.
// The minimum keeps the last move from passing the goal: progress 390 with step 40 and goal 400
// aims at 400.
void CCObjectMonsterNormalZom::moveOn(eng::CallNodeSel then) {
  const float x = std::min(static_cast<float>(m_nEndX), m_fPosX + m_fStep);
  runAction(eng::Sequence::create({eng::MoveTo::create(1.0f, eng::Vec2(x, static_cast<float>(m_nEndY))),
                                   eng::CallFuncN::create(this, then)}));
}

void CCObjectMonsterNormalZom::start_go_MonsterEndCallBack(eng::Node*) {
  // Books the move that has just ended before the test, so the comparison decides whether another
  // move is needed.
  advance();
  if (m_fPosX < m_nEndX)
    moveOn(ENG_CALLN(CCObjectMonsterNormalZom::start_go_MonsterEndCallBack));
  else
    onGoal();
}

void CCObjectMonsterNormalZom::waitZom(float seconds) {
  stopBodyAndNode();
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(seconds),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::waitZomEndCallBack))}));
}

void CCObjectMonsterNormalZom::waitZomEndCallBack(eng::Node*) {
  runZomAni();
  moveOn(ENG_CALLN(CCObjectMonsterNormalZom::start_go_MonsterEndCallBack));
}

// A factor above 1 slows the walker: 2 turns a walk time of 10 into 20 and halves the step. The
// running move is cut short, then restarted with the new step from the recorded progress, along
// with the run animation that the stop ended.
void CCObjectMonsterNormalZom::dealySpeed(float factor) {
  m_fWalkTime *= factor;
  guardWalkTime("dealySpeed");
  recomputeStep();
  stopBodyAndNode();
  runZomAni();
  moveOn(ENG_CALLN(CCObjectMonsterNormalZom::start_go_MonsterEndCallBack));
}

void CCObjectMonsterNormalZom::summon_start_go_monster() {
  stopBodyAndNode();
  setVisible(true);
  if (!m_pBody) return;
  m_pBody->setVisible(true);
  setPosition(static_cast<float>(m_nSummonX), static_cast<float>(m_nStartY));
  m_pBody->runAction(eng::Sequence::create(
      {animate(look().appear),
       eng::CallFuncN::create(this,
                              ENG_CALLN(CCObjectMonsterNormalZom::summon_start_go_monsterEndCallBack))}));
}

void CCObjectMonsterNormalZom::summon_start_go_monsterEndCallBack(eng::Node*) {
  // Replaces the step from setKey with one that leaves out the start position. The short wait then
  // leads into the ordinary walk through waitZomEndCallBack.
  m_fStep = static_cast<float>(m_nEndX) / m_fWalkTime;
  waitZom(0.1f);
}

// --- strikes at the goal ---

void CCObjectMonsterNormalZom::onGoal() {
  stopBodyAndNode();
  startStrikes();
}

void CCObjectMonsterNormalZom::playAttack() {
  if (m_pBody) m_pBody->runAction(animate(look().att));
}

// Starts one round: the blow lands kStrikeDelay after the animation begins, and attTick opens the
// next round. With an interval of 3 the blows fall at 0.6, 3.6 and 6.6 s. Both callbacks
// unschedule themselves, so each timer fires once per round.
void CCObjectMonsterNormalZom::startStrikes() {
  playAttack();
  schedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick), kStrikeDelay);
  schedule(ENG_TIMER(CCObjectMonsterNormalZom::attTick), static_cast<float>(m_nAttackInterval));
}

void CCObjectMonsterNormalZom::attSoundTick(float) {
  unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick));
  playSound(traits().strikeSound);
  postDamage();
}

void CCObjectMonsterNormalZom::attTick(float) {
  unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attTick));
  if (m_bDead) return;
  stopBodyAndNode();
  startStrikes();
}

// --- hits and death ---

void CCObjectMonsterNormalZom::damageNpc(int damage, int bonus, int headshot, int gunType, int snooperCount) {
  // A body still playing its death must not be killed again, or the death would be reported and
  // its reward sent twice.
  if (m_bDead) return;
  damageBody(damage, bonus, headshot, gunType, snooperCount);
}

void CCObjectMonsterNormalZom::damageBody(int damage, int bonus, int headshot, int gunType,
                                          int snooperCount) {
  // Defence is taken off the damage: 50 points, defence 10 and damage 30 leave 30. The combo
  // notice also goes out for the killing hit, and exactly 0 points counts as dead.
  m_nHp = m_nHp + m_nDefence - damage;
  postKeyText("HitComboCCNpc");
  if (m_nHp > 0) return;
  deathSequence(bonus, headshot, gunType, snooperCount);
}

void CCObjectMonsterNormalZom::deathSequence(int bonus, int headshot, int gunType, int snooperCount) {
  const WalkerTraits& t = traits();
  // Walking and striking actions are stopped before the death actions start on the same body and
  // node. The dead flag is set ahead of the report, so attTick and damageNpc already see it.
  stopAllOfBodyAndNode();
  m_bDead = true;
  if (t.deathDropsAura) removeFirstAura();
  playSound(look().deathSound);
  deathMirror();
  dieSelf(bonus, headshot, 30, 20, snooperCount, gunType);
  knockBack(gunType);
  if (!m_pBody) return;
  std::vector<eng::FiniteTimeAction*> steps{animate(look().die)};
  if (t.deathPause > 0) steps.push_back(eng::DelayTime::create(t.deathPause));
  steps.push_back(eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::MonsterDieEndCallBack)));
  m_pBody->runAction(eng::Sequence::create(steps));
  // Runs beside the sequence above, not after it, so the fade does not delay the removal callback.
  if (t.deathFade) m_pBody->runAction(eng::FadeOut::create(7.0f));
}

void CCObjectMonsterNormalZom::deathMirror() {
  if (eng::random::lrand48() % 2 == 1 && m_pBody) m_pBody->setFlipX(true);
}

// Weapons 5 and 6 give a small hop, 0 to 19 to the right or 0 to 38 to the left. Weapon 7 throws
// the body one time in spinChance, which must not be 0: 100 to 249 right or 200 to 498 left, 50 to
// 199 high, with two full turns. Other weapons do not move it.
void CCObjectMonsterNormalZom::knockBack(int gunType) {
  const float x = getPositionX(), y = getPositionY();
  if (gunType == 5 || gunType == 6) {
    const long r = eng::random::lrand48();
    const long g = eng::random::lrand48() % 20;
    const float dx = static_cast<float>(r % 2 == 1 ? g : -2 * g);
    runAction(eng::JumpTo::create(0.3f, eng::Vec2(x + dx, y), 20, 1));
  } else if (gunType == 7) {
    if (eng::random::lrand48() % traits().spinChance != 0) return;
    const long r = eng::random::lrand48();
    const long g = eng::random::lrand48() % 150;
    const long h = eng::random::lrand48() % 150;
    const float dx = static_cast<float>(r % 2 == 1 ? g + 100 : -(2 * g + 200));
    runAction(eng::JumpTo::create(0.8f, eng::Vec2(x + dx, y), static_cast<float>(h + 50), 1));
    runAction(eng::RotateBy::create(0.8f, 720));
  }
}

void CCObjectMonsterNormalZom::dieSelf(int bonus, int headshot, int dx, int dy, int snooperCount,
                                       int gunType) {
  // The struct is posted as raw bytes, so a receiver depends on its field order and sizes.
  const DieMonsterInfo info{bonus,
                            headshot,
                            static_cast<int32_t>(getPositionX()) + dx,
                            static_cast<int32_t>(getPositionY()) + dy,
                            snooperCount,
                            m_nReward,
                            m_nKind,
                            gunType};
  postRecord("DieMonsterSelfCCNpc", &info, sizeof info);
}

// Stopping removeSelfTick before the post keeps a pending tick from asking for removal a second
// time.
void CCObjectMonsterNormalZom::endDeath() {
  m_bDead = true;
  unschedule(ENG_TIMER(CCObjectMonsterNormalZom::removeSelfTick));
  postRemove();
}

void CCObjectMonsterNormalZom::MonsterDieEndCallBack(eng::Node*) {
  endDeath();
  // The object may be detached by now; the engine holds it until this returns.
  if (traits().lateSelfTimer) schedule(ENG_TIMER(CCObjectMonsterNormalZom::removeSelfTick), kLateSelfTimer);
}

void CCObjectMonsterNormalZom::removeSelfTick(float) {
  m_bDead = true;
  unschedule(ENG_TIMER(CCObjectMonsterNormalZom::removeSelfTick));
  // With lateSelfTimer set, endDeath has already posted the removal before arming this tick, so
  // posting here would repeat it.
  if (!traits().lateSelfTimer) postRemove();
}

void CCObjectMonsterNormalZom::removeTick(float) {
  unschedule(ENG_TIMER(CCObjectMonsterNormalZom::removeTick));
  postRemove();
}

// Body and node hold separate actions, pictures on one and moves and timers on the other, so both
// have to be paused together.
void CCObjectMonsterNormalZom::pauseZombie() {
  if (m_pBody) m_pBody->pauseSchedulerAndActions();
  pauseSchedulerAndActions();
}

void CCObjectMonsterNormalZom::resumeZombie() {
  if (m_pBody) m_pBody->resumeSchedulerAndActions();
  resumeSchedulerAndActions();
}

// --- auras ---

namespace {

// What the fire and dark auras share: an endless upward stream of fire.png.
eng::ParticleEmitter* auraEmitter(int particles) {
  eng::ParticleEmitter* p = eng::ParticleEmitter::createSnow();
  p->setTexture("fire.png");
  p->totalParticles = particles;
  p->emissionRate = static_cast<float>(particles);
  p->duration = -1;
  p->angle = 90;
  p->angleVar = 0;
  p->radialAccel = 0;
  p->radialAccelVar = 0;
  p->tangentialAccel = 0;
  p->tangentialAccelVar = 10;
  p->life = 1.0f;
  p->lifeVar = 0.25f;
  p->startSizeVar = 10;
  p->endSize = 30;
  p->endSizeVar = 10;
  p->startColorVar = {0, 0, 0, 0};
  p->startSpin = p->startSpinVar = p->endSpin = p->endSpinVar = 0;
  p->additive = true;
  p->posVar = {0, 0};
  p->autoRemoveOnFinish = true;
  return p;
}

}  // namespace

void CCObjectMonsterNormalZom::addFireAura() {
  if (!m_pBody) return;
  eng::ParticleEmitter* p = auraEmitter(10);
  p->gravity = {0, 0};
  p->speed = 40;
  p->speedVar = 20;
  p->startSize = 54;
  p->startColor = {1.0f, 0.43f, 0.08f, 0.45f};
  p->endColor = {0.99f, 0.09f, 0.05f, 0.2f};
  p->endColorVar = {0, 0, 0, 0};
  const eng::Size& s = m_pBody->getContentSize();
  p->setPosition(s.width / 2, s.height / 2);
  m_pBody->addChild(p, 10, kAuraTag);
}

// Returns the emitter unattached; the caller has to add it to a node. For a body of 100 by 120 it
// sits at (40, 25) when standing and (45, 25) otherwise, where sideways gravity also makes it
// drift.
eng::ParticleEmitter* CCObjectMonsterNormalZom::makeDarkAura(bool standing) {
  eng::ParticleEmitter* p = auraEmitter(30);
  p->gravity = standing ? eng::Vec2(0, 0) : eng::Vec2(60, 0);
  p->speed = 50;
  p->speedVar = 10;
  p->startSize = 80;
  p->startColor = {0.08f, 0.04f, 0.15f, 1.0f};
  p->endColor = {0.12f, 0.05f, 0.96f, 1.0f};
  p->endColorVar = {0, 0, 0, 1.0f};
  const eng::Size s = m_pBody ? m_pBody->getContentSize() : eng::Size();
  p->setPosition(s.width / 2 - (standing ? 10 : 5), s.height / 2 - 35);
  return p;
}

// The first child with the aura tag in drawing order (a dark aura at z -1 before a fire aura at z 10).
bool CCObjectMonsterNormalZom::removeFirstAura() {
  if (!m_pBody) return false;
  for (eng::Node* child : m_pBody->getChildren())
    if (child->getTag() == kAuraTag) {
      // Returning at once matters, because removing a child changes the list being looped over.
      m_pBody->removeChild(child, true);
      return true;
    }
  return false;
}
