/*
 * A target that lies still and ends in one of two ways: left alone, it goes through
 * MonsterDieEndCallBack after kLieTime; shot, it spins off and goes through
 * MonsterRealDieEndCallBack. Subclasses keep this course and change the picture, the decoration
 * and the kill report through the virtual methods.
 */
#include "enemies/CCObjectBogupBox.h"

#include "core/TextUtil.h"
#include "engine/Actions.h"

CCObjectBogupBox::~CCObjectBogupBox() = default;

const WalkerTraits& CCObjectBogupBox::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::BogupBox, .lateSelfTimer = false};
  return t;
}

void CCObjectBogupBox::initWith(const eng::Vec2& at) {
  setAnchorPoint(eng::Vec2(0.5f, 1));
  initCommon(traits().kind, bodyPicture(), at);
  if (m_pBody) reorderChild(m_pBody, 5);
  m_nHp = 1;
  addDecoration();
}

void CCObjectBogupBox::addDecoration() {
  eng::Sprite* light = eng::Sprite::create("playscene_ui/light1.png");
  addChild(light, 5);
  const MonsterAnim blink{{"playscene_ui/light1.png", "playscene_ui/light2.png"}, 0.3f};
  light->runAction(eng::RepeatForever::create(animate(blink)));
}

void CCObjectBogupBox::runZomAni() {
  if (m_pBody) m_pBody->runAction(eng::RepeatForever::create(animate(MonsterAnim{{bodyPicture()}, 0.2f})));
}

void CCObjectBogupBox::DelayTimeEndCallBack(eng::Node*) {
  if (m_pBody) m_pBody->setVisible(true);
  runZomAni();
  setPosition(static_cast<float>(m_nStartX), static_cast<float>(m_nStartY));
}

void CCObjectBogupBox::start_go_MonsterEndCallBack(eng::Node*) {
  // Stops the body and the node only; the light is a separate child and keeps blinking.
  stopBodyAndNode();
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(kLieTime),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::MonsterDieEndCallBack))}));
}

void CCObjectBogupBox::damageNpc(int damage, int bonus, int headshot, int gunType, int snooperCount) {
  if (!breaksOn(damage)) return;
  playSound("play/EFF_Frd_Death_Common");
  dieSelf(bonus, headshot, 30, 50, snooperCount, gunType);
  // The reported point is where the sack was hit, shifted by (30, 50): at (200, 180) it is (230,
  // 230).
  const int x = static_cast<int>(getPositionX()) + 30;
  const int y = static_cast<int>(getPositionY()) + 50;
  // Runs beside the jump because a RepeatForever never finishes and would hold up a sequence; in
  // the 0.3 s of the jump it turns the sack by 270 degrees.
  runAction(eng::RepeatForever::create(eng::RotateBy::create(0.4f, 360)));
  runAction(eng::Sequence::create(
      {eng::JumpBy::create(0.3f, eng::Vec2(160, 80), 20, 1),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::MonsterRealDieEndCallBack))}));
  // Sent at once, not when the jump ends.
  postKill(bonus, headshot, x, y, snooperCount, gunType);
}

void CCObjectBogupBox::postKill(int bonus, int headshot, int x, int y, int snooperCount, int gunType) {
  const DieMonsterInfo info{bonus, headshot, x, y, snooperCount, m_nReward, MonsterKind::BogupBox, gunType};
  postRecord("DieMonsterSelfCCNpc", &info, sizeof info);
}

// Null is kept as an empty string, since building a std::string from null is undefined.
void CCObjectBogupBox::setURL(const char* url) { m_pUrl = url ? url : ""; }

std::string CCObjectBogupBox::fileNameOf(const std::string& url) { return text_util::urlFileName(url); }

// Works the file name out of the kept address and drops it; nothing starts this timer.
void CCObjectBogupBox::AttSwatCarTick(float) {
  if (m_pUrl.size() > 10) (void)fileNameOf(m_pUrl);
}
