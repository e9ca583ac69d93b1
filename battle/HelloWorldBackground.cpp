// The battlefield view: the per-tick watcher (wave end, barricade plumes, gun angle,
// the view following the enemies), the scrolling moves, the tilt pan, the endless
// background change and the night-rain and mist weather.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/BattleParticles.h"
#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "enemies/CCObjectMonster.h"

namespace {

// The field's y during the scrolling moves. They set both coordinates on each step, so any
// vertical offset on the picture is dropped when a move runs.
constexpr float kFieldY = 160;
const char* const kBackgrounds[6] = {"bg_night001.jpg", "bg_subway.jpg",    "bg_bridge.jpg",
                                     "bg_airport.jpg",  "bg_mongsland.jpg", "bg_sewer.jpg"};

// Coins are a closed range of kinds. They never hold a wave open and are the objects the
// auto-collect code picks out.
bool isCoin(int kind) { return kind >= MonsterKind::GoldFirst && kind <= MonsterKind::GoldLast; }
// Pickups are the coins plus the crate and kinds 991 to 994. scrollWithEnemies skips them, so loot
// lying far along the field does not drag the view after it.
bool isPickup(int kind) {
  return isCoin(kind) || kind == MonsterKind::BogupBox || (kind >= 991 && kind <= 994);
}

// The live objects of the field with a key handed out so far, in child order.
template <class F>
void forEachLive(const HelloWorld& b, F&& f) {
  if (!b.m_pBgSprite) return;
  const int first = HelloWorld::kTagEnemyBase, last = first + b.m_nKeyCounter;
  for (eng::Node* child : b.m_pBgSprite->getChildren()) {
    if (child->getTag() < first || child->getTag() > last) continue;
    auto* obj = dynamic_cast<CCObjectMonster*>(child);
    if (obj && !obj->m_bDead && !f(*obj)) return;
  }
}

// Builds one rain emitter spread around a point by the given variance. The rate matches the
// lifetime: 111.11 drops a second times 4.5 s is about 500, the number handed to emitterAt, so the
// rain keeps an even density.
eng::ParticleEmitter* rainEmitter(eng::Vec2 at, eng::Vec2 variance) {
  auto* rain = battle_fx::emitterAt("rain.png", 500, at);
  rain->duration = -1;
  rain->emissionRate = 111.11f;
  rain->gravity = eng::Vec2(-280, -400);
  rain->angle = -90;
  rain->angleVar = 5;
  rain->speed = 300;
  rain->speedVar = 50;
  rain->radialAccelVar = rain->tangentialAccelVar = 1;
  rain->life = 4.5f;
  rain->startSize = 4;
  rain->startSizeVar = 2;
  rain->endSize = 0;
  rain->startColor = {0.7f, 0.8f, 1.0f, 1.0f};
  rain->endColor = {0.7f, 0.8f, 1.0f, 0.5f};
  rain->startColorVar = rain->endColorVar = {0, 0, 0, 0};
  rain->autoRemoveOnFinish = true;
  rain->posVar = variance;
  return rain;
}

}  // namespace

// Steps the barrel angle up as the sight moves right. The upper bounds are inclusive: 280 gives 10
// degrees and 281 gives 20. The caller cuts the sight's x to a whole number first, so 249.9 still
// counts as 249 and gives 0.
int HelloWorld::gunAngleForSightX(int x) {
  if (x <= 249) return 0;
  if (x <= 280) return 10;
  if (x <= 330) return 20;
  if (x <= 360) return 40;
  if (x <= 380) return 50;
  return 60;
}

// Maps a life percentage to the number of smoke plumes, more as life falls: 81 gives 0, 80 gives
// 1, 60 gives 2 and 40 gives 3. Zero or below gives none, which agrees with applyBaseDamage hiding
// the plumes when the barricade falls.
int HelloWorld::plumesForLife(int p) {
  if (p > 80 || p <= 0) return 0;
  if (p > 60) return 1;
  if (p > 40) return 2;
  return 3;
}

// --- the watcher ---

bool HelloWorld::checkWaveEnd() {
  if (m_bWaveOver || m_nWaveSpawned != m_nWaveTotal) return false;
  int blocking = 0;
  // Coins never hold a wave; every enemy, crate and the gold sack does.
  forEachLive(*this, [&](CCObjectMonster& o) {
    // One blocker settles the question, so the walk stops at the first one instead of counting
    // them all.
    if (!isCoin(o.m_nKind)) ++blocking;
    return blocking == 0;
  });
  if (blocking != 0 || m_bUberShotOn) return false;
  // The spawn count and the over flag change before endWave is called, and the flag keeps later
  // ticks from ending the same wave again.
  m_nWaveSpawned = 0;
  m_bWaveOver = true;
  stopRunTick();
  GameApp& a = app();
  if (!a.m_bStageMode) {
    endWave();
    return false;
  }
  // In a stage play the tick ends with the final sack's drop.
  if (m_bFinalBoxDropped) return true;
  // Stage waves are counted here. The third end switches the head mode, and the fourth drops the
  // final sack where the last kill happened instead of calling endWave.
  m_nScriptWave += 1;
  if (m_nScriptWave == 3) m_nHeadMode = 1;
  if (m_nScriptWave == 4) {
    m_bFinalBoxDropped = true;
    createBogupBox(m_nLastKillX, m_nLastKillY, 993);
    if (a.m_nStageSel[StageSel::kKind] == 4) {
      // The kind lives in the app, not in this layer. Once it is 0, a later spModeGame call no
      // longer takes the night branch.
      a.m_nStageSel[StageSel::kKind] = 0;
      if (eng::Node* night = getChildByTag(kTagNightOverlay)) night->setVisible(false);
    } else if (a.m_nStageSel[StageSel::kKind] == 5 && m_pBgSprite) {
      for (int tag : {kTagMist1, kTagMist2})
        if (eng::Node* mist = m_pBgSprite->getChildByTag(tag)) mist->setVisible(false);
    }
    return true;
  }
  endWave();
  return false;
}

// Moves the view one stage at a time as enemies advance, measured in the field's own coordinates:
// past 370 starts phase 1, past 600 starts phase 2. The phase is not lowered here; runFirstMoveBg
// sets it back to 0.
void HelloWorld::scrollWithEnemies() {
  if (m_nPlayState != 2 && !m_bWarpMode) return;
  if (backgroundPhase == 0) {
    bool past = false;
    forEachLive(*this, [&](CCObjectMonster& o) {
      // The flag is overwritten for each object, but the walk stops at the first true, so it ends
      // true exactly when some enemy is past the mark.
      past = !isPickup(o.m_nKind) && o.getPositionX() > 370;
      return !past;
    });
    if (past) {
      backgroundPhase = 1;
      schedule(ENG_TIMER(HelloWorld::runSecondMoveBg), 0.0f);
    }
  }
  // This is a separate test rather than an else, so an enemy already at 650 takes the view through
  // both phases in one tick and the shorter move is dropped before it runs.
  if (backgroundPhase == 1) {
    bool past = false;
    forEachLive(*this, [&](CCObjectMonster& o) {
      past = !isPickup(o.m_nKind) && o.getPositionX() > 600;
      return !past;
    });
    if (past) {
      backgroundPhase = 2;
      // A move cancels the others when it runs: the view heads for phase 2 alone.
      unschedule(ENG_TIMER(HelloWorld::runSecondMoveBg));
      schedule(ENG_TIMER(HelloWorld::runThridMoveBg), 0.0f);
    }
  }
}

// The per-tick order matters. The wave check comes first because it may end the tick; plumes and
// gun angle are refreshed even while the view is held; scrolling and the gauge picture wait until
// neither a view reset nor a bombing is under way.
void HelloWorld::gunRotateTick(float) {
  if (checkWaveEnd()) return;
  const int lifeMax = m_nLifeMax;
  const int p = lifeMax > 0 ? m_nLife * 100 / lifeMax : 0;
  const int plumes = plumesForLife(p);
  // Plume i shows while i is below the count. At 50 percent life the count is 2, so the first two
  // plumes show and the third is hidden.
  if (m_pBgSprite)
    for (int i = 0; i < 3; ++i)
      if (eng::Node* plume = m_pBgSprite->getChildByTag(kTagFire0 + i)) plume->setVisible(i < plumes);
  if (m_pGun && m_pSight) m_pGun->setRotation(static_cast<float>(gunAngleForSightX(static_cast<int>(m_pSight->getPositionX()))));
  if (m_bViewResetting || m_bBombing) return;
  scrollWithEnemies();
  if (app().m_bStageMode && m_pUberGauge) {
    // The gauge picture changes on every tenth counted tick and cycles 1, 2, 3, 1. A starting
    // value of 0 also leads to 1, so the index into names stays within 0 to 2 from there on.
    if (++m_nGaugeTick > 9) {
      m_nGaugeTick = 0;
      m_nGaugePicture = m_nGaugePicture % 3 + 1;
      // Frames come from the cache: the watcher runs every frame and makes nothing new.
      static const std::string names[3] = {"playscene_ui/combo_g/playuicombo3_stage_1.png",
                                           "playscene_ui/combo_g/playuicombo3_stage_2.png",
                                           "playscene_ui/combo_g/playuicombo3_stage_3.png"};
      const std::string& name = names[m_nGaugePicture - 1];
      auto& cache = eng::SpriteFrameCache::shared();
      eng::SpriteFrame* frame = cache.spriteFrameByName(name);
      if (!frame) {
        frame = eng::SpriteFrame::create(name);
        cache.addSpriteFrame(frame, name);
      }
      if (eng::Sprite* s = m_pUberGauge->getSprite()) s->setDisplayFrame(frame);
    }
  }
}

// --- field moves ---

void HelloWorld::stopFieldMoves() {
  unschedule(ENG_TIMER(HelloWorld::runFirstMoveBg));
  unschedule(ENG_TIMER(HelloWorld::runSecondMoveBg));
  unschedule(ENG_TIMER(HelloWorld::runThridMoveBg));
  holdCoins();
}

// Stops coins in flight while the field moves. Their target was worked out in field coordinates,
// so it would no longer match the gold icon once the field has shifted. collectCoins sends them
// off again on arrival.
void HelloWorld::holdCoins() {
  if (!m_bAutoCollectGold) return;
  forEachLive(*this, [](CCObjectMonster& o) {
    if (isCoin(o.m_nKind)) {
      o.stopAllActions();
      o.unscheduleAllSelectors();
    }
    return true;
  });
}

void HelloWorld::collectCoins() {
  if (!m_bAutoCollectGold || !m_pBgSprite || !m_pGoldIcon) return;
  // The icon sits on the screen and the coins on the field, so the icon's position is converted
  // into field space. The result holds only for the field's present position, hence the call after
  // the final setPosition.
  const eng::Vec2 target = m_pBgSprite->convertToNodeSpace(m_pGoldIcon->getWorldPosition()) + eng::Vec2(0, 6);
  forEachLive(*this, [&](CCObjectMonster& o) {
    if (isCoin(o.m_nKind))
      o.runAction(eng::Sequence::create(
          {eng::Spawn::create({eng::ScaleTo::create(0.5f, 0.65f), eng::EaseIn::create(eng::MoveTo::create(0.5f, target), 3)}),
           eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::callbackDropGoldEndDamegeGold))}));
    return true;
  });
}

// Brings the view back to its start at x 480, 5 units a step. From 0 that takes 96 moving steps,
// then one more call to settle. It ends the wave break and the view reset, which lets
// gunRotateTick scroll again.
void HelloWorld::runFirstMoveBg(float) {
  stopFieldMoves();
  if (!m_pBgSprite) return;
  const float x = m_pBgSprite->getPositionX();
  // A step may overshoot, for example from 478 to 483. The next call then sets exactly 480, a
  // value applyBaseDamage compares against.
  if (x < 480) {
    m_pBgSprite->setPosition(x + 5, kFieldY);
    schedule(ENG_TIMER(HelloWorld::runFirstMoveBg), 0.0f);
    return;
  }
  m_pBgSprite->setPosition(480, kFieldY);
  backgroundPhase = 0;
  m_bWaveBreak = false;
  m_bViewResetting = false;
  if (backgroundPhase == 0 && (m_nPlayState == 2 || m_bWarpMode)) {
    int phase = 0;
    // With the view back at the start, a crate still lying further along pulls it out again:
    // beyond 600 goes straight to phase 2, beyond 370 to phase 1. A far crate wins over a nearer
    // one, so the walk goes on until phase 2 is found.
    forEachLive(*this, [&](CCObjectMonster& o) {
      if (o.m_nKind != MonsterKind::BogupBox) return true;
      if (o.getPositionX() > 600) phase = 2;
      else if (o.getPositionX() > 370 && phase == 0) phase = 1;
      return phase != 2;
    });
    if (phase == 2) {
      backgroundPhase = 2;
      schedule(ENG_TIMER(HelloWorld::runThridMoveBg), 0.0f);
    } else if (phase == 1) {
      backgroundPhase = 1;
      schedule(ENG_TIMER(HelloWorld::runSecondMoveBg), 0.0f);
    }
  }
}

// Slides the field left to x 240, 6 units a step, or 40 moving steps from 480. Coins are held
// during the slide and sent to the icon once the field rests.
void HelloWorld::runSecondMoveBg(float) {
  stopFieldMoves();
  if (!m_pBgSprite) return;
  const float x = m_pBgSprite->getPositionX();
  if (x > 240) {
    m_pBgSprite->setPosition(x - 6, kFieldY);
    schedule(ENG_TIMER(HelloWorld::runSecondMoveBg), 0.0f);
    return;
  }
  m_pBgSprite->setPosition(240, kFieldY);
  collectCoins();
}

// Same stepping as the phase 1 move, but on to x 0, the far end of the scroll: 80 moving steps
// from 480, or 40 from 240.
void HelloWorld::runThridMoveBg(float) {
  stopFieldMoves();
  if (!m_pBgSprite) return;
  const float x = m_pBgSprite->getPositionX();
  if (x > 0) {
    m_pBgSprite->setPosition(x - 6, kFieldY);
    schedule(ENG_TIMER(HelloWorld::runThridMoveBg), 0.0f);
    return;
  }
  m_pBgSprite->setPosition(0, kFieldY);
  collectCoins();
}

// Takes the view to the barricade's end after a hit. Its selector is not among those
// stopFieldMoves clears, so it drops its own before deciding whether to go on. Each step also
// cancels the three ordinary moves.
void HelloWorld::runEndPostionBg(float) {
  stopFieldMoves();
  unschedule(ENG_TIMER(HelloWorld::runEndPostionBg));
  if (!m_pBgSprite) return;
  const float x = m_pBgSprite->getPositionX();
  if (x > 0) {
    m_pBgSprite->setPosition(x - 6, kFieldY);
    schedule(ENG_TIMER(HelloWorld::runEndPostionBg), 0.0f);
    return;
  }
  m_pBgSprite->setPosition(0, kFieldY);
  collectCoins();
}

// --- tilt ---

void HelloWorld::onEnter() {
  eng::Layer::onEnter();
  setAccelerometerEnabled(true);  // the pan follows the device from the first frame
}

// Starts the pan in direction 1 or 2, with moveBg called about every 0.015 s at 6 units a call.
void HelloWorld::startTilt(int dir) {
  m_nTiltDir = dir;
  m_fTiltSpeed = 6.0f;
  schedule(ENG_TIMER(HelloWorld::moveBg), 0.015f);
}

void HelloWorld::stopTilt() {
  m_nTiltDir = 0;
  m_fTiltSpeed = 0;
  unschedule(ENG_TIMER(HelloWorld::moveBg));
}

// Turns device tilt into a pan with a dead zone from -0.2 to 0.2. Readings that stay on one side
// do not restart the pan. Swinging from direction 1 straight past 0.2 takes two reports: the first
// stops the pan, the second starts direction 2.
void HelloWorld::didAccelerate(const eng::Acceleration& report) {
  if (report.timestamp == 0) return;  // not a reading the device took
  const float x = report.x;
  if (x < -0.2f) {
    if (m_nTiltDir != 1) startTilt(1);
  } else if (m_nTiltDir == 1) {
    stopTilt();
  } else if (x > 0.2f) {
    if (m_nTiltDir != 2) startTilt(2);
  } else {
    stopTilt();
  }
}

void HelloWorld::moveBg(float) {
  if (!m_pBgSprite) return;
  float x = m_pBgSprite->getPositionX();
  const float speed = m_fTiltSpeed;
  const bool scope = m_nGunType == 5;
  // Before the play a pan that meets an end turns round slowly instead of stopping.
  if (m_nTiltDir == 1) {
    if (scope) {
      if (x <= -480) return;
    } else if (x <= 0 && m_nPlayState == 0) {
      m_nTiltDir = 2;
      m_fTiltSpeed = 1.0f;
      return;
    }
    x += speed;
  } else if (m_nTiltDir == 2) {
    if (scope) {
      if (x + speed >= 960) return;
    } else if (x + speed >= 480 && m_nPlayState == 0) {
      m_nTiltDir = 1;
      m_fTiltSpeed = 1.0f;
      return;
    }
    x -= speed;
  }
  // Keeps the field between the two ends the scrolling moves use. At 478 with speed 6 the sum of
  // 484 is cut to 480.
  x = std::clamp(x, 0.0f, 480.0f);
  m_pBgSprite->setPosition(x, m_pBgSprite->getPositionY());
}

// --- weather ---

void HelloWorld::spModeGame() {
  const int kind = app().m_nStageSel[StageSel::kKind];
  if (kind == 4) {
    if (eng::Node* old = getChildByTag(kTagNightOverlay)) removeChild(old, true);
    if (eng::Node* old = getChildByTag(kTagRainLayer)) removeChild(old, true);
    auto* night = eng::Sprite::create("stage_mode/stage_mode_4.jpg");
    night->setPosition(screenCentre());
    night->setOpacity(150);
    addChild(night, 2, kTagNightOverlay);
    // The fade drives the opacity itself, so the callback sets it back to 150 afterwards and the
    // field stays visible through the night picture.
    night->runAction(eng::Sequence::create(
        {eng::FadeIn::create(3.0f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::FadeInBlackBGCallBack))}));
    // This rain hangs on the layer and stays put while the field scrolls. The two emitters below
    // belong to the field and move with it; their spreads cover x 0 to 480 and 0 to 960.
    addChild(rainEmitter(eng::Vec2(240, 600), eng::Vec2(240, 0)), 2, kTagRainLayer);
    if (m_pBgSprite) {
      for (int tag : {kTagRainField1, kTagRainField2})
        if (eng::Node* old = m_pBgSprite->getChildByTag(tag)) m_pBgSprite->removeChild(old, true);
      m_pBgSprite->addChild(rainEmitter(eng::Vec2(240, 600), eng::Vec2(240, 0)), 2, kTagRainField1);
      m_pBgSprite->addChild(rainEmitter(eng::Vec2(480, 600), eng::Vec2(480, 0)), 2, kTagRainField2);
    }
  } else if (kind == 5 && m_pBgSprite) {
    for (int tag : {kTagMist1, kTagMist2})
      if (eng::Node* old = m_pBgSprite->getChildByTag(tag)) m_pBgSprite->removeChild(old, true);
    // Both mist sheets start below the field and rise for 5 s: this one from -115 to 115, the
    // second from -160 to 160. The huge z order draws them over the field's other children. Their
    // callbacks then start the endless motion.
    auto* first = eng::Sprite::create("playscene_ui/mist_w.png");
    first->setPosition(480, -115);
    first->setOpacity(195);
    m_pBgSprite->addChild(first, 100000000, kTagMist1);
    first->runAction(eng::Sequence::create(
        {eng::MoveBy::create(5.0f, eng::Vec2(0, 230)), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::mistReady1CallBack))}));
    auto* second = eng::Sprite::create("playscene_ui/mist_w.png");
    second->setPosition(480, -160);
    second->setOpacity(195);
    m_pBgSprite->addChild(second, 100000000, kTagMist2);
    second->runAction(eng::Sequence::create(
        {eng::MoveBy::create(5.0f, eng::Vec2(0, 320)), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::mistReady2CallBack))}));
  }
}

void HelloWorld::FadeInBlackBGCallBack(eng::Node* sender) {
  if (sender) sender->setOpacity(150);
}
void HelloWorld::BlackScreenFadeOutCallBack(eng::Node* sender) {
  if (sender) removeChild(sender, true);
}
// The two moves cancel out, so the sheet sways 10 units and returns without drifting, however long
// it repeats.
void HelloWorld::mistReady1CallBack(eng::Node* sender) {
  if (!sender) return;
  sender->runAction(eng::RepeatForever::create(eng::Sequence::create(
      {eng::MoveBy::create(5.0f, eng::Vec2(-10, 0)), eng::MoveBy::create(5.0f, eng::Vec2(10, 0))})));
}
void HelloWorld::mistReady2CallBack(eng::Node* sender) {
  if (!sender) return;
  sender->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::FadeOut::create(1.5f), eng::FadeIn::create(5.0f)})));
}
// The mist sheets are children of the field, so they are removed through it and not through the
// layer.
void HelloWorld::Mist1FadeOutCallBack(eng::Node* sender) {
  if (sender && m_pBgSprite) m_pBgSprite->removeChild(sender, true);
}
void HelloWorld::Mist2FadeOutCallBack(eng::Node* sender) {
  if (sender && m_pBgSprite) m_pBgSprite->removeChild(sender, true);
}
void HelloWorld::Mode4callbackEndCallBack(eng::Node* sender) {
  if (sender) sender->setOpacity(150);
}
void HelloWorld::runSilhouetteEndCallBack(eng::Node* sender) {
  if (sender) removeChild(sender, true);
}

// --- the endless background change ---

void HelloWorld::settingSprBG() { schedule(ENG_TIMER(HelloWorld::settingSprBGTick), 4.0f); }

// One round of the change: it unschedules itself, so the 4 s timer fires once per settingSprBG
// call, and then fades a new picture in.
void HelloWorld::settingSprBGTick(float) {
  unschedule(ENG_TIMER(HelloWorld::settingSprBGTick));
  // The picture on the field now: the set-up's choice until the first change.
  int shown = m_nBgIndex;
  if (m_pBgSprite)
    for (int i = 0; i < 6; ++i)
      if (m_pBgSprite->getPicture().find(kBackgrounds[i]) != std::string::npos) shown = i;
  int next = static_cast<int>(eng::random::lrand48() % 6);
  // A repeat of the shown picture moves on to the following one, wrapping from 5 to 0, so the
  // background always changes.
  if (next == shown) next = (shown + 1) % 6;
  // Stored before the fade starts, because the callback reads this index two seconds later to pick
  // the same picture.
  m_nBgIndex = next;
  auto* copy = eng::Sprite::create(kBackgrounds[next], eng::Rect(0, 0, 960, 320));
  copy->setPosition(480, m_visibleSize.height / 2 + m_visibleOrigin.y);
  addChild(copy, 2);
  copy->runAction(eng::Sequence::create(
      {eng::FadeIn::create(2.0f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::settingSprBG_callback))}));
}

// The field takes the new picture while the opaque copy still covers it, and then the copy goes.
// In the other order the old picture could show again. Changing the frame instead of the sprite
// keeps the field's children and position.
void HelloWorld::settingSprBG_callback(eng::Node* sender) {
  if (m_pBgSprite) m_pBgSprite->setDisplayFrame(eng::SpriteFrame::create(kBackgrounds[m_nBgIndex], eng::Rect(0, 0, 960, 320)));
  if (sender) removeChild(sender, true);
}
