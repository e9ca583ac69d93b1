// The barricade: its life, the hit it shows, the item-2 shield and its fall.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Sound.h"

namespace {

// Two frames of 0.1 s make a pair, so 2 pairs last 0.4 s and 20 pairs last 4 s. useItem2Shield
// relies on this length for how long its protection holds.
eng::Animation* shieldBlink(int pairs) {
  eng::Animation* a = eng::Animation::create();
  for (int i = 0; i < pairs; ++i) {
    a->addSpriteFrameWithFile("playscene_ui/rerodor_shield-1.png");
    a->addSpriteFrameWithFile("playscene_ui/rerodor_shield-2.png");
  }
  a->setDelayPerUnit(0.1f);
  return a;
}

// Tags of the hit's own actions on the overlay and the barricade.
constexpr int kHitFlashAction = 4101;
// The tags let unsteppedThisFrame find the strike's own action. They must stay on interval
// actions, because that helper casts what it finds without checking the type.
constexpr int kNudgeAction = 4102;

// The node's only action is one a strike of this frame started, not stepped yet: it is
// exactly what starting it again would give.
bool unsteppedThisFrame(const eng::Node* node, int tag, uint64_t startedFrame) {
  // The frame number rules out actions from earlier frames, and a count other than 1 means
  // something else runs on the node or nothing does. In both cases the caller starts afresh.
  if (startedFrame != eng::Director::shared().getFrameCount() || node->numberOfRunningActions() != 1) return false;
  const eng::Action* a = node->getActionByTag(tag);
  return a && static_cast<const eng::ActionInterval*>(a)->getElapsed() == 0;
}

}  // namespace

// Several strikes in one frame start the flash once: later ones would only restart it
// from where it already stands.
void HelloWorld::flashHitOverlay() {
  if (m_pHitOverlay->isVisible() && unsteppedThisFrame(m_pHitOverlay, kHitFlashAction, m_nHitFlashFrame)) return;
  m_pHitOverlay->stopAllActions();
  // The overlay is shown at once, held for 0.2 s and faded over 0.4 s. It stays flagged visible
  // after the fade, so the skip test above also needs the action check.
  m_pHitOverlay->setVisible(true);
  eng::Action* flash =
      eng::Sequence::create({eng::FadeIn::create(0), eng::DelayTime::create(0.2f), eng::FadeOut::create(0.4f)});
  flash->setTag(kHitFlashAction);
  m_pHitOverlay->runAction(flash);
  m_nHitFlashFrame = eng::Director::shared().getFrameCount();
}

// The nudge starts from where the barricade stands, so it is kept only while it has not moved.
void HelloWorld::nudgeBarricade() {
  if (m_pBarricade->getPosition() == m_nudgeFrom && unsteppedThisFrame(m_pBarricade, kNudgeAction, m_nNudgeFrame))
    return;
  m_pBarricade->stopAllActions();
  // The push is relative but the return goes to a fixed point. A nudge cut short by the next
  // strike therefore cannot leave the barricade creeping sideways under repeated hits.
  eng::Action* nudge = eng::Sequence::create(
      {eng::MoveBy::create(0.02f, eng::Vec2(4, 0)), eng::MoveTo::create(0.02f, eng::Vec2(830, 170))});
  nudge->setTag(kNudgeAction);
  m_pBarricade->runAction(nudge);
  m_nNudgeFrame = eng::Director::shared().getFrameCount();
  m_nudgeFrom = m_pBarricade->getPosition();
}

// Accepts the damage as a number or as text and brings both to one string form. Text that does not
// start with a number becomes 0 through atoi: no life is lost, but the hit still runs through
// applyBaseDamage.
void HelloWorld::damage10BTGNotification(const eng::Payload& payload) {
  // The text is copied before anything else runs; the poster's buffer is not read again.
  const std::string text = payload.kind == eng::Payload::Kind::Int ? std::to_string(payload.number) : payload.text;
  if (m_bBaseDead) return;
  applyBaseDamage(std::atoi(text.c_str()));
}

// Life as a whole percentage, rounded down and held to 0 to 100: 39 of 200 gives 19, and life
// below zero gives 0. The product is taken in long long so that a large life cannot overflow, and
// a maximum of zero or less gives 0 instead of a division by zero.
int HelloWorld::lifePercent() const {
  const int max = m_nLifeMax;
  if (max <= 0) return 0;
  return std::clamp(static_cast<int>(static_cast<long long>(m_nLife) * 100 / max), 0, 100);
}

void HelloWorld::showShieldBlink() {
  if (!m_pBgSprite) return;
  eng::Sprite* shield = eng::Sprite::create("playscene_ui/rerodor_shield-1.png");
  shield->setPosition(900, 200);
  m_pBgSprite->addChild(shield, 20);
  shield->runAction(
      eng::Sequence::create({eng::Animate::create(shieldBlink(2)),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprUberBTGShieldDieEndCallBack))}));
}

// Takes one hit through its stages: absorbed during an uber shot or warp, then view, life,
// display, shield and finally the fall. The view reacts before the super mode test, so even a hit
// the item-2 shield absorbs turns the view to the barricade.
void HelloWorld::applyBaseDamage(int damage) {
  if (m_bUberShotOn || m_bWarpMode) {
    showShieldBlink();
    return;
  }
  if (m_pBgSprite) {
    const int x = static_cast<int>(m_pBgSprite->getPositionX());
    // 240 and 480 are resting places of the scrolling moves, which set them exactly. A field
    // caught between them, say at 300, is left to its present move. Phase 2 keeps
    // scrollWithEnemies from starting another move.
    if (x == 240 || x == 480) {
      backgroundPhase = 2;
      schedule(ENG_TIMER(HelloWorld::runEndPostionBg), 0);
    }
  }
  if (m_bBaseDead || m_bSuperMode) return;
  if (m_pHitOverlay) flashHitOverlay();
  // Life may drop below zero here. The bar uses the clamped percentage, while the test for the
  // fall uses the raw value.
  m_nLife -= damage;
  const int p = lifePercent();
  if (p <= 39 && m_pLifeBlink) m_pLifeBlink->setVisible(true);
  if (m_pLifeBar) m_pLifeBar->setPercentage(static_cast<float>(p));
  shakeLayer();
  // The shield is tried before the fall, so it also rescues from a deadly hit: with 20 of 100 life
  // and 30 damage, life is -10 and the percentage 0, yet the refill comes first.
  if (p <= 14 && m_nItem2Count != 0) {
    useItem2Shield();
    return;
  }
  if (m_nLife > 0) {
    if (m_pBarricade) nudgeBarricade();
    return;
  }
  eng::SpriteFrameCache::shared().removeUnusedSpriteFrames();
  eng::TextureCache::shared().removeUnusedTextures();
  PlaySoundEffect("play/EFF_Play_Base_Destroy_Voice");
  // Set before the end sequence starts, so further strikes are turned away both in the
  // notification and above.
  m_bBaseDead = true;
  m_bSpawnOn = false;
  GameApp& app = *GameApp::shared();
  if (app.m_bFacebookLinked || app.m_bWeaponTest)
    runBTGdie();
  else
    runRivalCheck();
  if (m_pBgSprite)
    for (int tag = kTagFire0; tag <= kTagFire0 + 2; ++tag)
      if (eng::Node* fire = m_pBgSprite->getChildByTag(tag)) fire->setVisible(false);
}

// Spends the item: life is refilled and hits are ignored for as long as the shield animation runs.
// The refill depends on the level, for example (10 + 50) * 2 = 120, and may exceed the maximum, in
// which case the bar shows 100.
void HelloWorld::useItem2Shield() {
  if (m_pItem2Icon) m_pItem2Icon->setVisible(false);
  if (m_pLifeBlink) m_pLifeBlink->setVisible(false);
  m_nLife = (m_nHpLevel + 50) * 2;
  // With mission kind 28 in either slot the refill is one point out of one, so the bar reads full
  // but the next hit of 1 or more that counts brings the barricade down.
  if (m_stageMission[0].m_nKind == 28 || m_stageMission[1].m_nKind == 28) {
    m_nLife = 1;
    m_nLifeMax = 1;
  }
  // The bar takes 4 s to fill, the same time as the 20 blink pairs below, so it is full about when
  // the protection ends.
  if (m_pLifeBar) m_pLifeBar->runAction(eng::ProgressTo::create(4.0f, static_cast<float>(lifePercent())));
  m_bSuperMode = true;
  if (m_pBgSprite) {
    eng::Sprite* item = eng::Sprite::create("playscene_ui/item/item_2_icon.png");
    item->setPosition(785, 245);
    m_pBgSprite->addChild(item, 21, kTagSuperItem);
    item->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(0.3f, 1.1f), eng::ScaleTo::create(0.3f, 0.8f)})));
    eng::Sprite* shield = eng::Sprite::create("playscene_ui/rerodor_shield-1.png");
    shield->setPosition(GameApp::shared()->m_bStageMode ? 880 : 900, 200);
    m_pBgSprite->addChild(shield, 20);
    shield->runAction(
        eng::Sequence::create({eng::Animate::create(shieldBlink(20)),
                               eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprEndSuperModeCallBack))}));
  }
  m_nItem2Count = 0;
}

// Ends the protection when the shield has finished blinking: both pictures leave the field, and
// strikes cost life again.
void HelloWorld::sprEndSuperModeCallBack(eng::Node* sender) {
  if (sender) sender->removeFromParent();
  if (m_pBgSprite) m_pBgSprite->removeChildByTag(kTagSuperItem);
  m_bSuperMode = false;
}
