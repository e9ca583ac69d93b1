#include "enemies/HidingWalker.h"

#include "engine/Actions.h"

void HidingWalker::initHider(int kind, const std::string& firstPicture, const eng::Vec2& at) {
  initCommon(kind, firstPicture, at);
  m_bHidden = m_bHideBand1 = m_bHideBand2 = false;
}

void HidingWalker::start_go_MonsterEndCallBack(eng::Node*) {
  advance();
  if (m_fPosX >= m_nEndX) {
    onGoal();
    return;
  }
  moveOn(ENG_CALLN(CCObjectMonsterNormalZom::start_go_MonsterEndCallBack));
  // The point the last move reached; the new move has not stepped yet.
  const float x = getPositionX();
  if (x > 180 && x < 230 && !m_bHideBand1) {
    m_bHideBand1 = true;
    snoop_monster();
  } else if (x > 430 && x < 480 && !m_bHideBand2) {
    m_bHideBand2 = true;
    snoop_monster();
  }
}

// The node has no opacity of its own, so the fades change nothing on screen; the
// 6 s of m_bHidden are what the hide fixes.
void HidingWalker::snoop_monster() {
  m_bHidden = true;
  runAction(eng::Sequence::create(
      {eng::FadeOut::create(kHideFade), eng::DelayTime::create(kHideWait), eng::FadeIn::create(kHideFade),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::snoop_monsterEndCallBack))}));
}
