// Air support: the HUD button and its item, and the bombing run that sweeps the
// field from right to left.
#include <cstdint>

#include "battle/HelloWorld.h"
#include "core/Sound.h"
#include "core/WowBanner.h"
#include "enemies/CCObjectMonster.h"
#include "engine/Random.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/NetGlobals.h"

namespace {

constexpr int kAirTripleItem = 9;
constexpr int kAirSingleItem = 3;

bool isCoin(int kind) { return kind >= MonsterKind::GoldFirst && kind <= MonsterKind::GoldLast; }

// The play tells the server which air-support item it used; no answer is
// awaited.
void sendItemUsed(int item) {
  CPacket p;
  p.Create(4);
  p.SPacket<uint8_t>(1);
  p.SPacket<uint8_t>(static_cast<uint8_t>(item));
  if (g_pGameSock) g_pGameSock->OnSendMsg(&p);
}

}  // namespace

const char *HelloWorld::airButtonPicture(int usesLeft, bool pushed) {
  switch (usesLeft) {
    case 2:
      return pushed ? "playscene_ui/air_support_2_button_push.png" : "playscene_ui/air_support_2_button_normal.png";
    case 1:
      return pushed ? "playscene_ui/air_support_1_button_push.png" : "playscene_ui/air_support_1_button_normal.png";
    default:
      return pushed ? "playscene_ui/air_support_3_button_push.png" : "playscene_ui/air_support_3_button_normal.png";
  }
}

void HelloWorld::BumbCallback(eng::Ref *) {
  if (m_bAirTriple ? m_nAirTripleLeft <= 0 : m_nAirSingle <= 0) return;  // nothing left to call
  // The triple item is reported at its first use only.
  if (m_nAirTripleLeft == 3 || m_nAirSingle > 0) sendItemUsed(m_bAirTriple ? kAirTripleItem : kAirSingleItem);
  if (m_bAirTriple) {
    m_nAirTripleLeft -= 1;
    const int left = m_nAirTripleLeft;
    if (m_pAirButton) {
      if (auto *normal = dynamic_cast<eng::Sprite *>(m_pAirButton->getNormalImage()))
        normal->setDisplayFrame(eng::Sprite::create(airButtonPicture(left, false))->displayFrame());
      if (auto *pushed = dynamic_cast<eng::Sprite *>(m_pAirButton->getSelectedImage()))
        pushed->setDisplayFrame(eng::Sprite::create(airButtonPicture(left, true))->displayFrame());
      if (left <= 0) m_pAirButton->setVisible(false);
    }
  } else {
    m_nAirSingle = 0;
    if (m_pAirButton) m_pAirButton->setVisible(false);
  }
  startBombing();
}

void HelloWorld::startBombing() {
  m_nBombStep = 0;
  m_nBomberX = kBombStartX;
  m_bBombing = true;
  schedule(ENG_TIMER(HelloWorld::bumbTick), 0.1f);
}

void HelloWorld::bumbTick(float) {
  if (m_bHalted) {
    m_bBombing = false;
    unschedule(ENG_TIMER(HelloWorld::bumbTick));
    return;
  }
  bumbStep();
}

void HelloWorld::bumbStep() {
  m_nBombStep += 1;
  m_nBomberX -= 50;
  if (m_nBombStep >= kBombLastStep) {
    m_bBombing = false;
    unschedule(ENG_TIMER(HelloWorld::bumbTick));
    // The run timer comes back through its one gate, at the run's own 0.02 s.
    if (startRunTick()) schedule(ENG_TIMER(HelloWorld::runTick), 0.02f);
    schedule(ENG_TIMER(HelloWorld::UberShotUsedFlgTick), 2.0f);
    if (m_bAutoCollectGold && m_pBgSprite) {
      const int last = m_nKeyCounter;
      for (int key = 1; key <= last; ++key) {
        auto *coin = CCObjectMonster::findLive<CCObjectMonster>(m_pBgSprite, key);
        if (!coin || !isCoin(coin->m_nKind)) continue;
        coin->stopAllActions();
        coin->unscheduleAllSelectors();
        coin->damageNpc(99999, 1, 0, 999, 0);
      }
    }
    if (!m_bWarpMode) {
      // Every view move first stops the others, so the first move ends the
      // second.
      backgroundPhase = 0;
      runFirstMoveBg(0);
    }
    if (m_bWarpWowPending) {
      m_bWarpWowPending = false;
      const eng::Vec2 centre = m_visibleOrigin + eng::Vec2(m_visibleSize.width / 2, m_visibleSize.height / 2);
      showWowBanner(this, centre, eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::runSilhouetteEndCallBack)));
      PlaySoundEffect("ui/EFF_UI_MyScore_Break");
    }
    return;
  }

  if (m_pBgSprite) {
    // One draw per object that was live when the step began; what the hits
    // create (coins, a crate's reward) waits for the next step.
    const int last = m_nKeyCounter;
    const int line = m_nBomberX;
    const bool everywhere = m_nBombStep == 15;
    std::vector<int> live;
    for (int key = 1; key <= last; ++key)
      if (CCObjectMonster::findLive<CCObjectMonster>(m_pBgSprite, key)) live.push_back(key);
    for (int key : live) {
      auto *obj = CCObjectMonster::findLive<CCObjectMonster>(m_pBgSprite, key);
      if (!obj) continue;  // an earlier hit of this step removed it
      const int head = eng::random::lrand48() % 2 ? 1 : 0;
      if (obj->m_nKind == MonsterKind::BogupBox || isCoin(obj->m_nKind)) continue;
      if (everywhere || static_cast<int>(obj->getPositionX()) > line) obj->damageNpc(99999, 1, head, 999, 0);
    }
  }
  PlaySoundEffect("play/EFF_Play_Supply_Bomb");
  if (m_bWarpMode) {
    unschedule(ENG_TIMER(HelloWorld::runUberTick));
    if (m_nWarp11 == 1) m_nWave = 11;
    if (m_nWarp17 == 1) m_nWave = 17;
    if (!isScheduled(ENG_TIMER(HelloWorld::createNewZomActionTick)))
      schedule(ENG_TIMER(HelloWorld::createNewZomActionTick), 4.0f);
  }
  if (!m_pBgSprite) return;
  static const char *kFrames[] = {"bogup1/icon/eff_bomb_03.png", "bogup1/icon/eff_bomb_04.png",
                                  "bogup1/icon/eff_bomb_05.png", "bogup1/icon/eff_bomb_06.png"};
  for (int j = 0; j < 4; ++j) {
    eng::Animation *a = eng::Animation::create();
    for (const char *f : kFrames) {
      a->addSpriteFrameWithFile(f);
      a->addSpriteFrameWithFile(f);
    }
    a->setDelayPerUnit(0.1f);
    eng::Sprite *blast = eng::Sprite::create("clear.png");
    blast->setPosition(static_cast<float>(m_nBomberX), 50.0f * (j + 1));
    m_pBgSprite->addChild(blast, 10000000 - 2 * j);
    blast->runAction(eng::Sequence::create(
        {eng::Animate::create(a), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::bumbEndCallBack))}));
  }
}

void HelloWorld::bumbEndCallBack(eng::Node *sender) {
  if (sender) sender->removeFromParent();
}

void HelloWorld::UberShotUsedFlgTick(float) {
  unschedule(ENG_TIMER(HelloWorld::UberShotUsedFlgTick));
  m_bUberShotOn = false;
}
