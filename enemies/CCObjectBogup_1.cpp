/*
 * Takes a crate through its fall, its rest on the ground and, when shot, its reward. Each stage
 * ends with a sequence call-back that starts the next: DelayTimeEndCallBack drops it,
 * start_go_MonsterEndCallBack lets it lie, and damageNpc plays the breaking pictures that lead to
 * MonsterRealDieEndCallBack. Subclasses change the picture folder, the drawn code and the message
 * posted.
 */
#include "enemies/CCObjectBogup_1.h"

#include "engine/Actions.h"
#include "engine/Random.h"

const WalkerTraits& CCObjectBogup_1::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::Bogup1, .lateSelfTimer = false};
  return t;
}

const char* CCObjectBogup_1::iconFor(int code) {
  switch (code) {
    case 0:
      return "bogup1/icon/supply_icon50p.png";
    case 1:
      return "bogup1/icon/item_bomb.png";
    case 2:
      return "playscene_ui/item/item_1_icon.png";
    default:
      // Also the picture for codes that drawCode never gives here, such as the 5 of
      // CCObjectBogup_2.
      return "bogup2/icon/item_ubershot.png";
  }
}

void CCObjectBogup_1::initWith(const eng::Vec2& at) {
  setAnchorPoint(eng::Vec2(0.5f, 1));
  initCommon(traits().kind, picture("/run/g_parachute1.png"), at);
  m_nHp = 1;
}

void CCObjectBogup_1::runZomAni() {
  if (!m_pBody) return;
  const MonsterAnim fall = pictures::range(picture("/run/g_parachute%d.png"), 1, 2, 0.2f);
  m_pBody->runAction(eng::RepeatForever::create(animate(fall)));
}

// The creator's start y is not used: crates always fall from the top.
void CCObjectBogup_1::DelayTimeEndCallBack(eng::Node*) {
  if (m_pBody) m_pBody->setVisible(true);
  runZomAni();
  setPosition(static_cast<float>(m_nStartX), kDropY);
  const long d = eng::random::lrand48() % 50;
  const long c = eng::random::lrand48();
  // Odd draws drift 0 to 49 to the right, even ones 0 to 98 to the left: with d = 30, a start x of
  // 240 lands at 270 or 180.
  const float drift = static_cast<float>(c % 2 == 1 ? d : -2 * d);
  runAction(eng::Sequence::create(
      {eng::MoveTo::create(kFallTime, eng::Vec2(m_nStartX + drift, kLandY)),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::start_go_MonsterEndCallBack))}));
}

void CCObjectBogup_1::start_go_MonsterEndCallBack(eng::Node*) {
  stopBodyAndNode();
  // Numbers listed twice keep their picture up twice as long. The body plays this while the node's
  // own sequence counts the lying time.
  if (m_pBody)
    m_pBody->runAction(
        animate(pictures::list(picture("/run/g_parachute%d.png"), {1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7}, 0.05f)));
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(kLieTime),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::MonsterDieEndCallBack))}));
}

// No combo and no kill record: a crate is not an enemy kill.
void CCObjectBogup_1::damageNpc(int damage, int bonus, int headshot, int gunType, int snooperCount) {
  if (!breaksOn(damage)) return;
  dieSelf(bonus, headshot, 0, 0, snooperCount, gunType);
  knockBack(gunType);
  if (!m_pBody) return;
  m_pBody->runAction(eng::Sequence::create(
      {animate(pictures::list(picture("/die/g_broken%d.png"), {1, 1, 2, 2, 3, 3}, 0.05f)),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::MonsterRealDieEndCallBack))}));
  m_pBody->runAction(eng::FadeOut::create(7.0f));
}

int CCObjectBogup_1::drawCode() { return static_cast<int>(eng::random::lrand48() % 3); }

void CCObjectBogup_1::postReward(int code) { postNumberText("Bogup1", code); }

void CCObjectBogup_1::MonsterRealDieEndCallBack(eng::Node*) {
  // Only the node's actions stop here; the fade that damageNpc put on the body goes on under the
  // reward picture.
  stopAllActions();
  // Must come before the schedule call below, or it would cancel the removal timer too.
  unscheduleAllSelectors();
  setPositionX(getPositionX() + 1);
  // Drawn once and kept, so that the picture, the extra rise and the posted reward agree.
  const int code = drawCode();
  if (m_pBody) m_pBody->runAction(animate(MonsterAnim{{iconFor(code)}, 0.05f}));
  runAction(eng::MoveBy::create(1.0f, eng::Vec2(0, kRewardRise)));
  // Code 2 rises a second time alongside (40 in all) and leaves when that rise ends.
  if (code == 2)
    runAction(eng::Sequence::create(
        {eng::MoveBy::create(1.0f, eng::Vec2(0, kRewardRise)),
         eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::MonsterDieEndCallBack))}));
  postReward(code);
  schedule(ENG_TIMER(CCObjectMonsterNormalZom::removeSelfTick), 2.0f);
}
