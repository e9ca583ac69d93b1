// What the battle does with the battlefield objects' reports: removals, the duck's
// lightning, the water-skier's mud, the gas burst and the escorts' arrivals.
#include <cstdlib>
#include <cstring>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Sound.h"
#include "enemies/BandThrower.h"
#include "enemies/CCObjectMonster.h"

namespace {

// Does nothing if the tag is absent or belongs to something other than a LabelAtlas, so callers
// need not check that the board is there.
void setDigits(eng::Node* layer, int tag, int value) {
  if (auto* label = dynamic_cast<eng::LabelAtlas*>(layer->getChildByTag(tag))) label->setString(std::to_string(value));
}

}  // namespace

// Takes the object with the reported key off the field and counts it out. Repeated reports for one
// key are harmless to the counters, because the second finds no object and returns before them.
void HelloWorld::myNotification(const eng::Payload& payload) {
  if (!m_pBgSprite) return;
  auto* obj = dynamic_cast<CCObjectMonster*>(m_pBgSprite->getChildByTag(CCObjectMonster::tagForKey(payload.number)));
  // A key that is no longer on the field was counted when it left.
  if (!obj) return;
  // The body is removed separately and its pointer cleared before the object itself goes, so the
  // object never holds a pointer to a body already taken away.
  if (obj->m_pBody) {
    obj->m_pBody->removeFromParent(true);
    obj->m_pBody = nullptr;
  }
  m_pBgSprite->removeChild(obj, true);
  ++m_nWaveRemoved;
  --m_nWaveAlive;  // also the wave's objects left
}

// Observed without a reaction.
void HelloWorld::summonCCNpcNotification(const eng::Payload& payload) {
  m_strLastNotice = payload.text;
  if (m_bSpawnOn && !m_bPaused) return;
}
void HelloWorld::summonSwatCCNpcNotification(const eng::Payload& payload) {
  m_strLastNotice = payload.text;
  if (m_bSpawnOn && !m_bPaused) return;
}
void HelloWorld::DieFriendSelfCCNpcNotification(const eng::Payload& payload) { m_strLastNotice = payload.text; }
void HelloWorld::BogupBulletNotification(const eng::Payload& payload) { m_strLastNotice = payload.text; }
void HelloWorld::DarkZomCCNpcNotification(const eng::Payload& payload) { m_strLastNotice = payload.text; }
void HelloWorld::RedZomCCNpcNotification(const eng::Payload& payload) { m_strLastNotice = payload.text; }
void HelloWorld::BlueZomCCNpcNotification(const eng::Payload& payload) { m_strLastNotice = payload.text; }
void HelloWorld::MiniZomCCNpcNotification(const eng::Payload& payload) { m_strLastNotice = payload.text; }
void HelloWorld::HeadRedZomCCNpcNotification(const eng::Payload& payload) { m_strLastNotice = payload.text; }

// Turns the burst into a shot at the spot where the object died. A payload without the expected
// data is ignored.
void HelloWorld::DieGassMonsterCCNpcNotification(const eng::Payload& payload) {
  const auto* info = payload.as<DieMonsterInfo>();
  if (!info) return;
  const DieMonsterInfo copy = *info;  // the poster may be gone once the burst has hit
  shoot_monster(copy.x, copy.y, 999);
}

// Neither argument is used; the call matters only for the stage mission count.
void HelloWorld::damageGassMonster(int, int) {
  if (GameApp::shared()->m_bStageMode) countGassMonsterMission();
}

void HelloWorld::DieGassMonsterCCNpcNotificationEndCallBack(eng::Node* sender) {
  if (sender && m_pBgSprite) m_pBgSprite->removeChild(sender, true);
}

// Decides whether a throw counts. Bands 0 to 2 must match the part of the background in view,
// while any other value passes. With band 1 and backgroundPhase 2 the answer is false and the
// thrower is left unmarked. A thrower that is no longer live does not stop the throw.
bool HelloWorld::acceptThrow(int band, int throwerKey) {
  if (band >= 0 && band <= 2 && band != backgroundPhase) return false;
  if (BandThrower* thrower = BandThrower::findLive(m_pBgSprite, throwerKey)) thrower->m_bAttacked = true;
  return true;
}

// --- the duck's lightning ---

void HelloWorld::AttDuckNpcCCNpcNotification(const eng::Payload& payload) {
  const auto* info = payload.as<DuckAttackInfo>();
  // In this payload `count` carries the band and `tag` the key of the thrower.
  if (!info || !acceptThrow(info->count, info->tag)) return;
  const bool guarded = m_nLightningGuard != 0;
  eng::Sprite* blockMark = m_pFireBlockMark ? m_pFireBlockMark : m_pLightningFrame;
  // Without a separate glow sprite, the light ring acts as the glow and the item effect as the
  // ring. The two end call-backs make the same choice, and all three must agree or a sprite would
  // stay visible.
  eng::Sprite* glow = m_pLightRingGlow ? m_pLightRingGlow : m_pLightRing;
  eng::Sprite* ring = m_pLightRingGlow ? m_pLightRing : m_pItemEffect;
  if (!m_pLightning) return;

  m_pLightning->stopAllActions();
  auto* animation = eng::Animation::create();
  // Four pictures at 0.5 s each make the lightning last two seconds; the guarded hit uses its own
  // set of pictures.
  for (int i = 1; i <= 4; ++i)
    animation->addSpriteFrameWithFile(std::string(guarded ? "zom10/att_eff1/u_att_eff1_zom_10_" : "zom10/att_eff1/att_eff1_zom_10_") +
                                      std::to_string(i) + ".png");
  animation->setDelayPerUnit(0.5f);
  PlaySoundEffect("zombie/EFF_Zom_Att_Duck");

  if (guarded) {
    if (ring) ring->setVisible(true);
    if (glow) {
      glow->setVisible(true);
      // Stops a growth still running from an earlier hit, so the new one starts from 0.65 and ends
      // once. It takes 1.7 s and is over before the lightning.
      glow->stopAllActions();
      glow->setScale(0.65f);
      glow->runAction(eng::Sequence::create({eng::DelayTime::create(1.5f), eng::ScaleTo::create(0.2f, 2.5f),
                                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::light_ring_EndBack))}));
    }
  } else {
    // The fire control is made anew only while the HUD shows it.
    if (!m_bHudOff) makeFireButton();
    if (blockMark) blockMark->setVisible(true);
  }

  m_pLightning->setVisible(true);
  m_pLightning->runAction(eng::Sequence::create(
      {eng::Animate::create(animation), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::duckZomLighningEndCallBack))}));

  // A layer away from y 0, as in mid-shake, is only put back. No second shake is added and the
  // fire block is left as it was.
  if (getPositionY() != 0) {
    setPosition(0, 0);
    return;
  }
  // Lifted by the last action of the shake, so it may only be set when the shake is certain to
  // run.
  if (!guarded) m_bFireBlocked = true;
  std::vector<eng::FiniteTimeAction*> shake;
  // 62 pairs of 0.02 s moves and one last move back to the origin make about 2.5 s, half a second
  // longer than the lightning.
  for (int i = 0; i < 62; ++i) {
    shake.push_back(eng::MoveTo::create(0.02f, eng::Vec2(2, 2)));
    shake.push_back(eng::MoveTo::create(0.02f, eng::Vec2(0, 0)));
  }
  shake.push_back(eng::MoveTo::create(0.02f, eng::Vec2(0, 0)));
  shake.push_back(eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::duckZomLighningAttEndCallBack)));
  runAction(eng::Sequence::create(shake));
}

// Hides the lightning, the block mark and the ring together. The block mark therefore goes before
// the fire block itself, which lasts until the shake ends.
void HelloWorld::duckZomLighningEndCallBack(eng::Node*) {
  eng::Sprite* blockMark = m_pFireBlockMark ? m_pFireBlockMark : m_pLightningFrame;
  eng::Sprite* ring = m_pLightRingGlow ? m_pLightRing : m_pItemEffect;
  for (eng::Node* n : std::initializer_list<eng::Node*>{m_pLightning, blockMark, ring})
    if (n) n->setVisible(false);
}

void HelloWorld::duckZomLighningAttEndCallBack(eng::Node*) { m_bFireBlocked = false; }

// Hides the glow and ring and returns the glow from 2.5 to scale 0.5.
void HelloWorld::light_ring_EndBack(eng::Node*) {
  eng::Sprite* glow = m_pLightRingGlow ? m_pLightRingGlow : m_pLightRing;
  eng::Sprite* ring = m_pLightRingGlow ? m_pLightRing : m_pItemEffect;
  if (ring) ring->setVisible(false);
  if (glow) {
    glow->setVisible(false);
    glow->setScale(0.5f);
  }
}

// --- the water-skier's mud ---

void HelloWorld::AttMudNpcCCNpcNotification(const eng::Payload& payload) {
  const auto* info = payload.as<DuckAttackInfo>();
  if (!info || !acceptThrow(info->count, info->tag)) return;
  // Six fixed spots, each shifted at random below so the blots never form quite the same pattern
  // by design of the table alone.
  static const eng::Vec2 bases[6] = {{150, 120}, {310, 150}, {400, 100}, {240, 190}, {280, 240}, {150, 280}};
  for (const eng::Vec2& base : bases) {
    const long a = eng::random::lrand48(), b = eng::random::lrand48();
    const long c = eng::random::lrand48() % 50, d = eng::random::lrand48() % 50;
    // The parity of one draw picks the direction and the other gives the distance, twice as far to
    // the negative side. With c = 30, an odd `a` shifts by 30 and an even one by -60, so the range
    // is -98 to 49.
    const float dx = static_cast<float>(a % 2 != 0 ? c : -2 * c);
    const float dy = static_cast<float>(b % 2 != 0 ? d : -2 * d);
    auto* blot = eng::Sprite::create("zom12/eff/eff_zom_10_1.png");
    blot->setPosition(base + eng::Vec2(dx, dy));
    addChild(blot, 2);
    auto* animation = eng::Animation::create();
    // Each picture is added three times, so it stays for 0.33 s and the nine frames take 0.99 s.
    for (int picture = 1; picture <= 3; ++picture)
      for (int i = 0; i < 3; ++i)
        animation->addSpriteFrameWithFile("zom12/eff/eff_zom_10_" + std::to_string(picture) + ".png");
    animation->setDelayPerUnit(0.11f);
    blot->runAction(eng::Animate::create(animation));
    // Runs beside the animation and starts the blot's way out: 3 s in place, 2 s sliding down by
    // 60 and 2 s fading, each step set off by the call-back of the one before. The blot is removed
    // after about seven seconds.
    blot->runAction(eng::Sequence::create(
        {eng::DelayTime::create(3.0f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::MudEffEndCallBack))}));
  }
}

void HelloWorld::MudEffEndCallBack(eng::Node* blot) {
  if (!blot) return;
  blot->runAction(eng::Sequence::create(
      {eng::MoveBy::create(2.0f, eng::Vec2(0, -60)), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::MudEff2EndOverCallBack))}));
}

void HelloWorld::MudEff2EndOverCallBack(eng::Node* blot) {
  if (!blot) return;
  blot->runAction(eng::Sequence::create(
      {eng::FadeOut::create(2.0f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::MudEffEndOverCallBack))}));
}

void HelloWorld::MudEffEndOverCallBack(eng::Node* blot) {
  if (!blot) return;
  blot->stopAllActions();
  blot->removeFromParent(true);
}

// --- escorts ---

void HelloWorld::escortArrived(int escortKind) {
  const int missionKind = escortKind == MonsterKind::Dona ? 7 : escortKind == MonsterKind::Ray ? 11 : 0;
  if (missionKind == 0) return;
  for (int slot = 0; slot < 2; ++slot) {
    StageMission& m = m_stageMission[slot];
    if (m.m_nKind != missionKind) continue;
    m.m_nProgress += 1;
    const int target = m.m_nTarget, progress = m.m_nProgress;
    setDigits(this, kTagBoardTarget[slot], target);
    // Progress goes on counting past the target, but the board stops at it. With a target of 3, a
    // fourth arrival still shows 3.
    setDigits(this, kTagBoardProgress[slot], progress < target ? progress : target);
    // Equality and the cleared flag together let the effect run once, on the arrival that reaches
    // the target.
    if (progress == target && m.m_nCleared == 0) {
      m.m_nCleared = 1;
      stage_mission_clear_effect();
    }
  }
}

void HelloWorld::BodyGuardFinshCCNpcNotification(const eng::Payload& payload) {
  // The escort kind arrives as decimal text; text that does not begin with a number is read as 0.
  escortArrived(std::atoi(payload.text.c_str()));
}
