/*
 * Shows a pickup whose kind number stands for its amount, so the picture and the payout both come
 * from m_nKind. It appears either through start_go_monster or through setType, which also limits
 * its life. Collecting it posts the amount at once and removes it after a short hop.
 */
#include "enemies/CCObjectGold.h"

#include "engine/Actions.h"

const WalkerTraits& CCObjectGold::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::GoldFirst, .lateSelfTimer = false};
  return t;
}

int CCObjectGold::kindForAmount(int amount) {
  switch (amount) {
    case 100:
      return 997;
    case 200:
      return 998;
    case 400:
      return 999;
    default:
      // Other amounts become the smallest coin: 50 gives kind 996, which amountForKind reads as
      // 10.
      return 996;
  }
}

int CCObjectGold::amountForKind(int kind) {
  switch (kind) {
    case 997:
      return 100;
    case 998:
      return 200;
    case 999:
      return 400;
    default:
      return 10;
  }
}

const char* CCObjectGold::pictureForKind(int kind) {
  switch (kind) {
    case 997:
      return "playscene_ui/gold_icon/goldcoffin_100.png";
    case 998:
      return "playscene_ui/gold_icon/goldcoffin_200.png";
    case 999:
      return "playscene_ui/gold_icon/goldcoffin_400.png";
    default:
      return "playscene_ui/gold_icon/coin_10.png";
  }
}

void CCObjectGold::initWith(const eng::Vec2& at) {
  initCommon(traits().kind, pictureForKind(traits().kind), at);
  m_nHp = 1;
}

void CCObjectGold::start_go_monster() {
  if (!m_pBody) return;
  // The delay runs on the body, so the stopBodyAndNode call in setType can cancel it.
  m_pBody->runAction(eng::Sequence::create(
      {eng::DelayTime::create(kStartDelay),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::DelayTimeEndCallBack))}));
}

void CCObjectGold::DelayTimeEndCallBack(eng::Node*) {
  if (m_pBody) m_pBody->setVisible(true);
  setPosition(static_cast<float>(m_nStartX), static_cast<float>(m_nStartY));
}

// Takes the place of start_go_monster: the picture of the amount for 10 s, then gone.
void CCObjectGold::setType(int amount) {
  stopBodyAndNode();
  m_nKind = kindForAmount(amount);
  if (!m_pBody) return;
  m_pBody->setVisible(true);
  // The single picture, shown for kLifeTime, doubles as the life timer.
  m_pBody->runAction(eng::Sequence::create(
      {animate(MonsterAnim{{pictureForKind(m_nKind)}, kLifeTime}),
       eng::CallFuncN::create(this, static_cast<eng::CallNodeSel>(&CCObjectGold::lifeEndCallBack))}));
}

void CCObjectGold::damageNpc(int damage, int, int, int, int) {
  if (m_bDead) return;
  // With 1 hit point and defence 2, damage 2 leaves 1 and the coin stays; damage 3 collects it.
  m_nHp = m_nDefence + m_nHp - damage;
  if (m_nHp > 0) return;
  // Also ends the life timer on the body, which could otherwise remove the coin in the middle of
  // its hop.
  stopAllOfBodyAndNode();
  // Keeps a further shot during the hop from paying out again.
  m_bDead = true;
  if (m_pBody)
    m_pBody->runAction(eng::Sequence::create(
        {eng::JumpTo::create(0.3f, m_pBody->getPosition(), 15, 1),
         eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::MonsterDieEndCallBack))}));
  postNumberText("BonusGoldCCNpc", amountForKind(m_nKind));
}

void CCObjectGold::MonsterDieEndCallBack(eng::Node*) {
  playSound("play/EFF_Play_Gold");
  endDeath();
}

void CCObjectGold::summon_start_go_monster() {
  stopBodyAndNode();
  setVisible(true);
  if (m_pBody) m_pBody->setVisible(true);
  setPosition(static_cast<float>(m_nSummonX), static_cast<float>(m_nStartY));
}

void CCObjectGold::dealySpeed(float) {
  // Saved before the actions stop, as the x where the coin was halted.
  m_fPosX = getPositionX();
  stopBodyAndNode();
}
