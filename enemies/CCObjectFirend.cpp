/*
 * Reuses the gold sack's set-up, lying time and death, and changes only how the target looks,
 * comes in and reports its kill.
 */
#include "enemies/CCObjectFirend.h"

#include <cstdio>

#include "engine/Actions.h"
#include "engine/Notification.h"

const WalkerTraits& CCObjectFirend::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::Firend, .lateSelfTimer = false};
  return t;
}

void CCObjectFirend::addDecoration() {
  eng::Sprite* frame = eng::Sprite::create("playscene_ui/friend_f_2.png");
  frame->setPosition(1, -1);
  // The base's initWith has already moved the body to z 5, so at z 1 the frame lies behind the
  // picture.
  addChild(frame, 1);
}

void CCObjectFirend::runZomAni() {
  const MonsterAnim idle{{bodyPicture(), bodyPicture()}, 0.2f};
  if (m_pBody) m_pBody->runAction(eng::RepeatForever::create(animate(idle)));
}

void CCObjectFirend::DelayTimeEndCallBack(eng::Node*) {
  // Goes first because it puts the node at the start point, from which the move to kDropTo begins;
  // a 20-high hop on the spot follows before the lying time.
  CCObjectBogupBox::DelayTimeEndCallBack(nullptr);
  runAction(eng::Sequence::create(
      {eng::MoveTo::create(0.4f, eng::Vec2(static_cast<float>(m_nStartX), kDropTo)),
       eng::JumpBy::create(0.3f, eng::Vec2(0, 0), 20, 1),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::start_go_MonsterEndCallBack))}));
}

// The gun type is always reported as 100.
void CCObjectFirend::postKill(int bonus, int headshot, int x, int y, int snooperCount, int) {
  char text[kTextSize] = {};
  // Carries the same fields as the sack's record, but as text, with the reward under "score".
  std::snprintf(
      text, sizeof text,
      "[{ \"bonus\" : \"%d\"  ,  \"headshot\" : \"%d\" , \"x\" : \"%d\"  ,  \"y\" : \"%d\" , "
      "\"snooper_count\" : \"%d\" , \"score\" : \"%d\" , \"type\" : \"%d\" , \"gunType\" : \"%d\"   }] ",
      bonus, headshot, x, y, snooperCount, m_nReward, MonsterKind::Firend, 100);
  eng::NotificationCenter::shared().post("DieFriendSelfCCNpc", eng::Payload::ofText(text));
}
