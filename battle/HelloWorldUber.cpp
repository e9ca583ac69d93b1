// The uber shot: a countdown, a short cinematic with every enemy frozen, ten
// seconds of the minigun, then a bombing run; the player's weapon comes back at
// the end.
#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Sound.h"
#include "enemies/CCObjectMonster.h"

namespace {

// Weapon type held during the shot; runUberShot_EndBack saves the player's own type before it
// writes this one.
constexpr int kMinigun = 7;
// Start value of the closing count. It drops by one each 1.25 s and the shot ends at 1, so 9 gives
// eight ticks, or 10 s.
constexpr int kUberTicks = 9;

// Streaks of a countdown step: from (x, y) to (x, y).
constexpr float kStreaks2[3][4] = {{0, 270, 620, 270}, {120, 100, 720, 100}, {50, 120, 520, 120}};
// Like the other two tables this needs exactly three rows, because countdownStep gets a bare
// pointer to rows and reads three of them.
constexpr float kStreaks1[3][4] = {{20, 270, 620, 270}, {60, 100, 720, 100}, {30, 120, 520, 120}};
constexpr float kStreaksPang[3][4] = {{170, 270, 620, 270}, {270, 100, 720, 100}, {70, 120, 520, 120}};

}  // namespace

// The start and the end of the shot both ask this, because the play can stop while the countdown
// or the minigun is still running.
bool HelloWorld::playEnded() const { return m_bHalted || m_bBaseDead; }

// The sprite removes itself after its 1 s flight, so no tag or pointer is kept for it.
void HelloWorld::streak(const eng::Vec2 &from, const eng::Vec2 &to) {
  eng::Sprite *s = eng::Sprite::create("playscene_ui/ubershot/shootingst.png");
  s->setPosition(from);
  s->setScale(0.8f);
  addChild(s, 20);
  s->runAction(eng::Sequence::create({eng::MoveTo::create(1.0f, to), eng::RemoveSelf::create()}));
}

// One step lasts 0.25 s of scaling plus 0.5 s of rest, then calls next with its own picture as
// sender. The next step gets that picture as previous and removes it, so one number shows at a
// time. The streaks fly for 1 s and so reach into the following step.
void HelloWorld::countdownStep(eng::Node *previous, const char *picture, float startScale, const float (*streaks)[4],
                               eng::CallNodeSel next) {
  if (previous) previous->removeFromParent();
  eng::Sprite *p = eng::Sprite::create(picture);
  p->setPosition(m_visibleOrigin + eng::Vec2(m_visibleSize.width / 2, m_visibleSize.height / 2));
  p->setScale(startScale);
  addChild(p, 20, kTagUberCountdown);
  p->runAction(eng::Sequence::create(
      {eng::ScaleTo::create(0.25f, 1.0f), eng::DelayTime::create(0.5f), eng::CallFuncN::create(this, next)}));
  for (int i = 0; i < 3; ++i) streak(eng::Vec2(streaks[i][0], streaks[i][1]), eng::Vec2(streaks[i][2], streaks[i][3]));
}

void HelloWorld::callbackSprUberCount2(eng::Node *sender) {
  countdownStep(sender, "playscene_ui/ubershot/uber_2.png", 7.0f, kStreaks2,
                ENG_CALLN(HelloWorld::callbackSprUberCount1));
}

void HelloWorld::callbackSprUberCount1(eng::Node *sender) {
  countdownStep(sender, "playscene_ui/ubershot/uber_1.png", 10.0f, kStreaks1,
                ENG_CALLN(HelloWorld::callbackSprUberCount0));
}

void HelloWorld::callbackSprUberCount0(eng::Node *sender) {
  if (sender) sender->removeFromParent();
  eng::Sprite *pang = eng::Sprite::create("playscene_ui/ubershot/pang.png");
  pang->setPosition(m_visibleOrigin + eng::Vec2(m_visibleSize.width / 2, m_visibleSize.height / 2));
  pang->setScale(0.8f);
  addChild(pang, 20, kTagUberCountdown);
  // The burst grows and goes on its own, while runUberShot below starts at once under it.
  pang->runAction(
      eng::Sequence::create({eng::ScaleTo::create(0.5f, 10.0f),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::callbackSprUberEffectRemove))}));
  runUberShot();
}

// Walks the keys 1 to m_nKeyCounter and skips those with no live object. The same walk serves for
// freezing and for releasing, so an object that is gone by then needs no special care.
void HelloWorld::pauseLiveObjects(bool pause) {
  if (!m_pBgSprite) return;
  const int last = m_nKeyCounter;
  for (int key = 1; key <= last; ++key) {
    auto *obj = CCObjectMonster::findLive<CCObjectMonster>(m_pBgSprite, key);
    if (!obj) continue;
    if (pause)
      obj->pauseZombie();
    else
      obj->resumeZombie();
  }
}

// Gives the nodes in a fixed order and number, with null for what is missing. setUberHudVisible
// matches them to its saved flags by position, so outside stage mode the board entries are filled
// with null and not left out.
std::vector<eng::Node *> HelloWorld::uberHudNodes() const {
  std::vector<eng::Node *> nodes;
  const bool stage = GameApp::shared()->m_bStageMode;
  for (int b = 0; b < 2; ++b)
    for (int tag : {kTagBoardPicture[b], kTagBoardTarget[b], kTagBoardSlash[b], kTagBoardProgress[b]})
      nodes.push_back(stage ? getChildByTag(tag) : nullptr);
  nodes.push_back(stage ? getChildByTag(kTagBoardStar) : nullptr);
  nodes.push_back(stage ? m_pMissionBoard : nullptr);
  for (eng::Node *n : std::initializer_list<eng::Node *>{m_pWeaponMenu,
                                                         getChildByTag(kTagMagnifier),
                                                         m_pWaveBar,
                                                         m_pWaveMarker,
                                                         m_pWavePlate,
                                                         m_pAirButton,
                                                         m_pReloadButton,
                                                         getChildByTag(kTagWaveLabel),
                                                         m_pLifeBar,
                                                         m_pLifeBorder,
                                                         m_pLifeCover,
                                                         m_pLifeBlink,
                                                         m_pGoldIcon,
                                                         m_pUberGaugeBack,
                                                         m_pUberGauge,
                                                         m_pUberGaugeFront,
                                                         m_pPauseButton,
                                                         m_pItem0Icon,
                                                         m_pItem2Icon,
                                                         getChildByTag(kTagScoreLabel),
                                                         getChildByTag(kTagGoldLabel)})
    nodes.push_back(n);
  return nodes;
}

// Hiding records which nodes were visible, and showing brings back just those. The calls must
// alternate: a second hide in a row would record everything as hidden, and the next show would
// restore nothing from the list.
void HelloWorld::setUberHudVisible(bool on) {
  const std::vector<eng::Node *> nodes = uberHudNodes();
  if (!on) {
    m_vtUberHudShown.assign(nodes.size(), false);
    for (size_t i = 0; i < nodes.size(); ++i) {
      if (!nodes[i]) continue;
      m_vtUberHudShown[i] = nodes[i]->isVisible();
      nodes[i]->setVisible(false);
    }
    // The sight and the gun are not in the list, so they are hidden without a record and shown
    // again in any case.
    if (m_pSight) m_pSight->setVisible(false);
    if (m_pGun) m_pGun->setVisible(false);
    return;
  }
  // The second bound covers a show with no hide before it, when the flag list is still empty.
  for (size_t i = 0; i < nodes.size() && i < m_vtUberHudShown.size(); ++i)
    if (nodes[i] && m_vtUberHudShown[i]) nodes[i]->setVisible(true);
  // The minigun needs no weapon change and no reload.
  if (m_pWeaponMenu) m_pWeaponMenu->setVisible(false);
  if (m_pReloadButton) m_pReloadButton->setVisible(false);
  // The low-life blink is worked out afresh instead of restored. Whole-number division rounds
  // down: 79 of 200 gives 39 and blinks, 80 of 200 gives 40 and does not. A maximum of 0 is caught
  // before the division.
  if (m_pLifeBlink) {
    const int max = m_nLifeMax;
    m_pLifeBlink->setVisible(max > 0 && m_nLife * 100 / max <= 39);
  }
  if (m_pSight) m_pSight->setVisible(true);
  if (m_pGun) m_pGun->setVisible(true);
}

// Sets up the cinematic. The way back is a chain of call-backs, from the flash to the title and on
// to runUberShot_EndBack. If a link is cut, the enemies stay frozen and the HUD stays hidden.
void HelloWorld::runUberShot() {
  if (playEnded()) {
    stopRunTick();
    return;
  }
  m_nUberRing = 0;
  removeFireButtons();
  m_bUberShotOn = true;
  stopRunTick();  // spawning waits for the closing bombing run
  pauseLiveObjects(true);

  eng::Sprite *flash = eng::Sprite::create("playscene_ui/ubershot/pang_eff.png");
  flash->setPosition(240, 160);
  flash->setScale(0.4f);
  addChild(flash, 20);
  // The turn and the growth run side by side, so the longer one, 0.8 s, decides when the call-back
  // comes.
  flash->runAction(
      eng::Sequence::create({eng::Spawn::create({eng::RotateBy::create(0.8f, 360), eng::ScaleTo::create(0.1f, 0.7f)}),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprUberShotPangEffEndBack))}));

  setUberHudVisible(false);
  magazine_visble_false();
  if (m_pUberFrame) m_pUberFrame->setVisible(true);
  for (eng::Sprite *&icon : m_pBulletIcon)
    if (icon) icon->setVisible(false);
}

void HelloWorld::sprUberShotPangEffEndBack(eng::Node *sender) {
  if (sender)
    sender->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.5f),
                               eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprUberShotPangEffEndBack2))}));
  PlaySoundEffect("play/EFF_Play_Uber_Voice");
  // Each of the three flies 450 to the right in 1 s, as in 130 to 580, so they keep their distance
  // of 70.
  const struct { float x, scale, toX; } minis[] = {{130, 0.4f, 580}, {200, 0.6f, 650}, {270, 0.8f, 720}};
  for (const auto &m : minis) {
    eng::Sprite *mini = eng::Sprite::create("playscene_ui/ubershot/pang_mini_eff.png");
    mini->setPosition(m.x, 190);
    mini->setScale(m.scale);
    addChild(mini, 20);
    // The spin has no end, so it runs as an action of its own beside the flight; RemoveSelf ends
    // both.
    mini->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.5f, 360)));
    mini->runAction(
        eng::Sequence::create({eng::MoveTo::create(1.0f, eng::Vec2(m.toX, 190)), eng::RemoveSelf::create()}));
  }
  for (const auto &s : kStreaksPang) streak(eng::Vec2(s[0], s[1]), eng::Vec2(s[2], s[3]));
  eng::Sprite *title = eng::Sprite::create("playscene_ui/ubershot/ubershot_font.png");
  title->setPosition(240, 200);
  title->setScale(0.7f);
  addChild(title, 20);
  // The title carries the chain from here. Its steps take 0.15, 0.5, 0.1 and 0.03 s, so play
  // resumes 0.78 s after it appears.
  title->runAction(
      eng::Sequence::create({eng::ScaleTo::create(0.15f, 1.0f),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprUberShotPangEffEndBack3))}));
}

void HelloWorld::sprUberShotPangEffEndBack2(eng::Node *sender) {
  if (sender) sender->removeFromParent();
}

void HelloWorld::sprUberShotPangEffEndBack3(eng::Node *sender) {
  if (!sender) return;
  sender->runAction(
      eng::Sequence::create({eng::ScaleTo::create(0.5f, 1.1f),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprUberShotPangEffEndBack4))}));
}

void HelloWorld::sprUberShotPangEffEndBack4(eng::Node *sender) {
  if (!sender) return;
  sender->runAction(
      eng::Sequence::create({eng::ScaleTo::create(0.1f, 3.0f),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprUberShotPangEffEndBack5))}));
}

void HelloWorld::sprUberShotPangEffEndBack5(eng::Node *sender) {
  if (!sender) return;
  sender->runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.03f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::runUberShot_EndBack))}));
}

// Undoes the freeze and hands over the minigun. The order counts: the old weapon type is saved
// first, then the new one is set, and after that the fire button is made, because its interval
// depends on the type.
void HelloWorld::runUberShot_EndBack(eng::Node *sender) {
  if (sender) sender->removeFromParent();
  if (m_pUberFrame) m_pUberFrame->setVisible(false);
  pauseLiveObjects(false);
  setUberHudVisible(true);
  magazine_visble_true();

  m_nGunBeforeUber = static_cast<int>(m_nGunType);
  m_nGunType = kMinigun;
  makeFireButton();  // at the minigun's interval
  // The aim is carried over to the new sight, so the player goes on from the same spot; the screen
  // point (240, 160) stands in when there is no sight.
  const eng::Vec2 aim = m_pSight ? m_pSight->getPosition() : eng::Vec2(240, 160);
  if (m_pSight) m_pSight->setRotation(0);
  PlaySoundEffect("weapon/EFF_Weapon_Reload");
  placeSight("playscene_ui/ubershot/ubershot_aim.png");
  m_pSight->setPosition(aim);
  m_pSight->runAction(eng::RepeatForever::create(eng::RotateBy::create(2.0f, 360)));
  placeWeaponPicture("playscene_ui/ubershot/weapon_minigun_white_new.png", 100.0f);
  m_pGun->setVisible(true);

  gunBulletReload();
  m_nUberCount = kUberTicks;
  schedule(ENG_TIMER(HelloWorld::runRuberEndTick), 1.25f);
}

void HelloWorld::runRuberEndTick(float) {
  m_bUberStarting = false;
  // Counts 8 at the first tick. The gauge gets count - 1, so it is asked for segment 7 then and
  // for segment 0 at the last tick.
  m_nUberCount -= 1;
  const int count = m_nUberCount;
  // The gauge drains one segment a tick: count 9 is the full gauge.
  if (m_pUberGauge) m_pUberGauge->setPercentage(static_cast<float>(uberGaugePercent(count - 1)));
  // At 1 the timer removes itself before the end is run, so endUberShot is entered once.
  // runUberTick has been stopped one tick, 1.25 s, earlier.
  if (count == 1) {
    unschedule(ENG_TIMER(HelloWorld::runRuberEndTick));
    endUberShot();
  } else if (count == 2) {
    unschedule(ENG_TIMER(HelloWorld::runUberTick));
  }
}

// When the play has ended meanwhile, neither the bombing run starts nor the old weapon comes back.
void HelloWorld::endUberShot() {
  if (playEnded()) return;
  startBombing();
  if (m_pWeaponMenu) m_pWeaponMenu->setVisible(true);
  m_bUberStarting = false;
  // The type is restored first, because the fire button, the weapon change and the reload that
  // follow are for the weapon now held.
  m_nGunType = static_cast<int>(m_nGunBeforeUber);
  makeFireButton();  // at the interval of the weapon held before
  PlaySoundEffect("weapon/EFF_Weapon_Reload");
  sliderWeaponChange();
  gunBulletReload();
  // The air button comes back only with stock left in the mode in use: with the triple mode on and
  // none left it stays hidden, however many single ones remain.
  if (m_pAirButton) m_pAirButton->setVisible((m_bAirTriple ? m_nAirTripleLeft : m_nAirSingle) != 0);
  if (m_pReloadButton) m_pReloadButton->setVisible(true);
}

void HelloWorld::callbackSprUberEffectRemove(eng::Node *sender) {
  if (sender) sender->removeFromParent();
}

void HelloWorld::sprUberBTGShieldDieEndCallBack(eng::Node *sender) {
  // The parent is compared so that a node hanging elsewhere is left alone.
  if (sender && m_pBgSprite && sender->getParent() == m_pBgSprite) sender->removeFromParent();
}
