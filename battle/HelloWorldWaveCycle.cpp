// The wave cycle: the end of a wave, the break, the alarm banners, the endless
// special-wave schedule and the warp interlude of a play that carries a warp item.
#include <cstdio>
#include <cstring>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Sound.h"
#include "enemies/CCObjectMonster.h"

namespace {

// Both ends of the range count as coins.
bool isCoin(int kind) { return kind >= MonsterKind::GoldFirst && kind <= MonsterKind::GoldLast; }

// A text-table entry shown with the nickname: formatted only when it holds exactly
// one %s and no other conversion, so outside text never acts as a format.
std::string withNickname(const char* format, const std::string& nickname) {
  if (!format) return "";
  int strings = 0, others = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    // A doubled percent sign is plain text, so both characters are skipped. Looking one ahead is
    // fine at the end of the string, where p[1] is the closing zero and counts as another
    // conversion.
    if (p[1] == '%') {
      ++p;
      continue;
    }
    if (p[1] == 's')
      ++strings;
    else
      ++others;
  }
  // Text that fails the test comes back unchanged, so a doubled percent sign stays doubled in it.
  // "%5s" fails too, because the character after the percent sign is not s.
  if (strings != 1 || others != 0) return format;
  char out[1024];
  // The result is cut to 1023 characters plus the closing zero.
  snprintf(out, sizeof out, format, nickname.c_str());
  return out;
}

}  // namespace

// Closes a wave and sets a 3 s timer for the break. Stage mode stops after choosing the timer; the
// endless play also clears the effects of the past special wave and picks the next kind. The kind
// is stored at once, but startNextAlarm reads it after the break.
void HelloWorld::endWave() {
  GameApp& a = app();
  m_nWaveAlive = 999;
  if (m_bGuideMissionOn && !m_bGuideMissionCleared && m_nGuideMission == 2) {
    m_nGuideMissionProgress += 1;
    // Testing for equality makes the clear run at the wave that reaches the target and not again
    // at later ones.
    if (m_nGuideMissionProgress == m_nGuideMissionTarget) runMissionClear(2);
  }
  m_nWave += 1;
  if (!a.m_bStageMode) {
    m_nWaveShown += 1;
    // The wave number has already been raised, so with a count of 10 the play ends once wave 10 is
    // over and the number stands at 11. No further timer is set then.
    if (m_nWave > m_nWaveCount) {
      runBTGdie();
      return;
    }
  }
  if (a.m_bStageMode) {
    // In stage mode the script value picks the plain or the crazy alarm, and the round counter and
    // kind below stay untouched.
    if (m_nScriptWave == 2)
      schedule(ENG_TIMER(HelloWorld::createNewZomActionTick), 3.0f);
    else
      schedule(ENG_TIMER(HelloWorld::createCrazyNewZomActionTick), 3.0f);
    return;
  }
  m_nWaveRound += 1;
  // This is a reference, so writing kind changes the shared stage selection itself.
  PInt& kind = a.m_nStageSel[StageSel::kKind];
  // Kind 4 was a night wave: its darkness fades over 2 s, while the rain goes at once. Kind 5
  // below fades its two mist layers in the same way.
  if (kind == 4) {
    kind = 0;
    if (eng::Node* night = getChildByTag(kTagNightOverlay)) {
      night->stopAllActions();
      night->runAction(eng::Sequence::create(
          {eng::FadeOut::create(2.0f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::BlackScreenFadeOutCallBack))}));
    }
    if (eng::Node* rain = getChildByTag(kTagRainLayer)) removeChild(rain, true);
    if (m_pBgSprite)
      for (int tag : {kTagRainField1, kTagRainField2})
        if (eng::Node* rain = m_pBgSprite->getChildByTag(tag)) m_pBgSprite->removeChild(rain, true);
  } else if (kind == 5) {
    kind = 0;
    if (m_pBgSprite) {
      if (eng::Node* mist = m_pBgSprite->getChildByTag(kTagMist1))
        mist->runAction(eng::Sequence::create(
            {eng::FadeOut::create(2.0f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::Mist1FadeOutCallBack))}));
      if (eng::Node* mist = m_pBgSprite->getChildByTag(kTagMist2))
        mist->runAction(eng::Sequence::create(
            {eng::FadeOut::create(2.0f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::Mist2FadeOutCallBack))}));
    }
  }
  const int round = m_nWaveRound;
  // Fours are tested before fives. Rounds 4, 8 and 12 get kind 1, 2 or 3 by chance and raise the
  // game level; rounds 5, 10 and 15 get mist or night. Round 20 fits both and counts as a four, so
  // the mist and night turn does not move on there.
  if (round % 4 == 0) {
    m_nGameLevel += 1;
    schedule(ENG_TIMER(HelloWorld::createCrazyNewZomActionTick), 3.0f);
    kind = static_cast<int>(eng::random::lrand48() % 3) + 1;
  } else if (round % 5 != 0) {
    schedule(ENG_TIMER(HelloWorld::createNewZomActionTick), 3.0f);
    m_nHeadMode = 0;
    kind = 0;
  } else {
    // The two take turns. If the flag is false at round 5, that round gets mist, round 10 night
    // and round 15 mist again.
    if (m_bNightNext) {
      m_bNightNext = false;
      kind = 4;
    } else {
      m_bNightNext = true;
      kind = 5;
    }
    schedule(ENG_TIMER(HelloWorld::createNewZomActionTick), 3.0f);
    m_nHeadMode = 0;
  }
}

// --- the break ---

void HelloWorld::breakAnnouncement(bool warpBanner) {
  if (warpBanner && m_bWarpMode) {
    // Cleared on use, so one warp shows its banner once.
    m_bWarpMode = false;
    const eng::Vec2 m = screenCentre();
    auto* banner = eng::Sprite::create(m_nWarp11 == 1 ? "playscene_ui/warp_wave/4w.png" : "playscene_ui/warp_wave/7w.png");
    banner->setPosition(m - eng::Vec2(360, 0));
    addChild(banner, 22, kTagWarpBanner);
    // The banner crosses from 360 left of the centre to 360 right of it in 1.2 s, and the alarm is
    // held back to 3 s here instead of 1 s.
    banner->runAction(eng::Sequence::create({eng::EaseIn::create(eng::MoveTo::create(0.4f, m), 3),
                                             eng::DelayTime::create(0.4f),
                                             eng::EaseOut::create(eng::MoveTo::create(0.4f, m + eng::Vec2(360, 0)), 3),
                                             eng::RemoveSelf::create()}));
    schedule(ENG_TIMER(HelloWorld::createNewZomActionTick2), 3.0f);
  } else {
    schedule(warpBanner ? ENG_TIMER(HelloWorld::createNewZomActionTick2)
                        : ENG_TIMER(HelloWorld::createCrazyNewZomActionTick2),
             1.0f);
  }
  disableAllUISystem();
  m_bWaveBreak = true;
  if (m_pBgSprite) {
    // The coins are gathered first and removed afterwards, because removing a child changes the
    // list being walked.
    std::vector<eng::Node*> coins;
    for (eng::Node* child : m_pBgSprite->getChildren()) {
      auto* obj = dynamic_cast<CCObjectMonster*>(child);
      if (obj && child->getTag() >= kTagEnemyBase && isCoin(obj->m_nKind)) coins.push_back(child);
    }
    for (eng::Node* coin : coins) m_pBgSprite->removeChild(coin, true);
  }
  if (auto* label = dynamic_cast<eng::LabelAtlas*>(getChildByTag(kTagWaveLabel))) {
    // A missing bar or plate counts as size 0, so the label still gets a place.
    const float gauge = m_pWaveBar ? m_pWaveBar->getContentSize().width : 0;
    const float plate = m_pWavePlate ? m_pWavePlate->getContentSize().height : 0;
    label->setPosition(m_visibleOrigin.x + m_visibleSize.width / 2 - 20 + gauge / 2, m_visibleOrigin.y + 13 + plate / 2);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setScale(0.7f);
    // endWave has already raised the number, so this is the coming wave.
    label->setString(std::to_string(static_cast<int>(m_nWave)));
  }
}

void HelloWorld::createNewZomActionTick(float) {
  // A scheduled call repeats, so the tick removes itself first and thereby runs once. The other
  // ticks of the break do the same.
  unschedule(ENG_TIMER(HelloWorld::createNewZomActionTick));
  breakAnnouncement(true);
}

void HelloWorld::createCrazyNewZomActionTick(float) {
  unschedule(ENG_TIMER(HelloWorld::createCrazyNewZomActionTick));
  breakAnnouncement(false);
}

// Second half of the break: it frees unused pictures, starts the view reset and shows the banner
// that fits the stored kind.
void HelloWorld::startNextAlarm(bool crazy) {
  // The timers and actions of this node stand still while the caches are emptied. Sprite frames go
  // before textures, because a cached frame holds on to its texture.
  pauseSchedulerAndActions();
  eng::SpriteFrameCache::shared().removeUnusedSpriteFrames();
  eng::TextureCache::shared().removeUnusedTextures();
  resumeSchedulerAndActions();
  backgroundPhase = 0;
  m_bViewResetting = true;
  schedule(ENG_TIMER(HelloWorld::runFirstMoveBg), 0.0f);

  GameApp& a = app();
  const int kind = a.m_nStageSel[StageSel::kKind];
  if (a.m_bStageMode) {
    crazy ? createCrazyNewZomAction() : createNewZomAction(0, 0, 0);
    return;
  }
  // The head mode is asked first, so it wins over the kind for the banner. The kind still decides
  // about spModeGame further down.
  if (m_nHeadMode == 2)
    createRedHeadZomAction();
  else if (kind == 1)
    createRedZomAction();
  else if (kind == 2)
    createBlueZomAction();
  else if (kind == 3)
    createMiniZomAction();
  else if (kind == 4)
    createNightZomAction();
  else if (kind == 5)
    createMistZomAction();
  else if (crazy)
    createCrazyNewZomAction();
  else
    createNewZomAction(0, 0, 0);

  const int round = m_nWaveRound;
  if (kind == 4 || kind == 5)
    spModeGame();
  else if (round == 6 || (round > 6 && (round - 1) % 5 == 0))
    schedule(ENG_TIMER(HelloWorld::settingSprBGTick), 2.0f);
}

void HelloWorld::createNewZomActionTick2(float) {
  unschedule(ENG_TIMER(HelloWorld::createNewZomActionTick2));
  startNextAlarm(false);
}

void HelloWorld::createCrazyNewZomActionTick2(float) {
  unschedule(ENG_TIMER(HelloWorld::createCrazyNewZomActionTick2));
  startNextAlarm(true);
}

// --- alarm banners ---

void HelloWorld::showAlarm(const char* picture, bool special, bool crazy) {
  PlaySoundEffect("play/EFF_Play_Wave_Normal");
  const eng::Vec2 m = screenCentre();
  auto grow = [this](eng::Node* n, eng::CallNodeSel end) {
    n->setScale(0.5f);
    addChild(n, 21);
    n->runAction(eng::Sequence::create({eng::ScaleTo::create(0, 0.7f), eng::ScaleTo::create(0.7f, 1.1f),
                                        eng::DelayTime::create(3.0f), eng::CallFuncN::create(this, end)}));
  };
  if (!app().m_bStageMode) {
    auto* wave = eng::Sprite::create("playscene_ui/other_zom/wave.png");
    wave->setPosition(m + (crazy ? eng::Vec2(40, 70) : eng::Vec2(30, 70)));
    grow(wave, ENG_CALLN(HelloWorld::returnspr_New_zom_Action_Remove_EndBack));
    // The picture holds cells of 19 by 32 starting with the character '.', so the digit 0 is the
    // third cell.
    auto* number = eng::LabelAtlas::create(std::to_string(static_cast<int>(m_nWave)),
                                           "playscene_ui/other_zom/wave_number.png", 19, 32, '.');
    // Anchored at its right edge, so a longer number grows to the left, away from the word beside
    // it.
    number->setAnchorPoint(eng::Vec2(1, 0.5f));
    number->setPosition(m + (crazy ? eng::Vec2(-20, 70) : eng::Vec2(-30, 70)));
    grow(number, ENG_CALLN(HelloWorld::returnspr_New_zom_Action_RemoveLabel_EndBack));
  }
  auto* alarm = eng::Sprite::create(picture);
  alarm->setPosition(m + eng::Vec2(0, special ? -30 : -10));
  grow(alarm, ENG_CALLN(HelloWorld::returnspr_New_zom_Action_EndBack));
}

void HelloWorld::createNewZomAction(int, int, int) {
  // A play with either warp item uses its own picture for the plain alarm.
  showAlarm(m_nWarp11 == 1 || m_nWarp17 == 1 ? "playscene_ui/alphabet/wave_alarm1.png"
                                             : "playscene_ui/other_zom/alphabet_morezombies.png",
            false, false);
}
void HelloWorld::createCrazyNewZomAction() { showAlarm("playscene_ui/other_zom/alphabet_morezombies2.png", false, true); }
void HelloWorld::createRedZomAction() { showAlarm("playscene_ui/alphabet/alarm_red.png", true, false); }
void HelloWorld::createBlueZomAction() { showAlarm("playscene_ui/alphabet/alarm_blue.png", true, false); }
void HelloWorld::createMiniZomAction() { showAlarm("playscene_ui/alphabet/alarm_mini.png", true, false); }
void HelloWorld::createNightZomAction() { showAlarm("playscene_ui/alphabet/alarm_dark.png", true, false); }
void HelloWorld::createMistZomAction() { showAlarm("playscene_ui/alphabet/alarm_fog.png", true, false); }
void HelloWorld::createRedHeadZomAction() { showAlarm("playscene_ui/alphabet/alarm_ghostrider.png", true, false); }

void HelloWorld::returnspr_New_zom_Action_Remove_EndBack(eng::Node* sender) {
  if (sender) sender->removeFromParent(true);
}
void HelloWorld::returnspr_New_zom_Action_RemoveLabel_EndBack(eng::Node* sender) {
  if (sender) sender->removeFromParent(true);
}

void HelloWorld::WelcomDuckZom() {
  // Removing a pending timer first makes a repeated call start the 4 s again.
  unschedule(ENG_TIMER(HelloWorld::WelcomDuckZomTick));
  schedule(ENG_TIMER(HelloWorld::WelcomDuckZomTick), 4.0f);
}
void HelloWorld::WelcomDuckZomTick(float) { unschedule(ENG_TIMER(HelloWorld::WelcomDuckZomTick)); }

// --- warp interlude ---

void HelloWorld::warp_4wave() {
  visableScreeen(false);
  m_bWarpMode = true;
  m_bWarpWowPending = true;
  schedule(ENG_TIMER(HelloWorld::runUberTick), 0.1f);
  schedule(ENG_TIMER(HelloWorld::warp_4waveTick), 2.1f);
  PlaySoundEffect("play/EFF_Play_Wave_Normal");
}

void HelloWorld::warp_4waveTick(float) {
  unschedule(ENG_TIMER(HelloWorld::warp_4waveTick));
  const bool to11 = m_nWarp11 == 1;
  const char* pictures[3] = {to11 ? "playscene_ui/warp_wave/warp_1.jpg" : "playscene_ui/warp_wave/warp_7_1.jpg",
                             to11 ? "playscene_ui/warp_wave/warp_2.jpg" : "playscene_ui/warp_wave/warp_7_2.jpg",
                             to11 ? "playscene_ui/warp_wave/warp_3.jpg" : "playscene_ui/warp_wave/warp_7_3.jpg"};
  // The three pictures run in a steady circle: one frame, 13 times three, then two more make 42
  // frames, or 14 full rounds. At 0.125 s a frame that is 5.25 s, after which the panel leaves.
  auto* animation = eng::Animation::create();
  animation->addSpriteFrameWithFile(pictures[0]);
  for (int i = 0; i < 13; ++i)
    for (int p : {1, 2, 0}) animation->addSpriteFrameWithFile(pictures[p]);
  animation->addSpriteFrameWithFile(pictures[1]);
  animation->addSpriteFrameWithFile(pictures[2]);
  animation->setDelayPerUnit(0.125f);
  auto* warp = eng::Sprite::create(pictures[0]);
  warp->setPosition(screenCentre());
  warp->setOpacity(230);
  addChild(warp, 2001);
  warp->runAction(eng::Sequence::create(
      {eng::Animate::create(animation), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprWarpEffEndCallBack))}));
  // The panel has the same z order as the warp picture and is added after it.
  buildWarpPanel();
  playBackgroundMusicStart();
}

// Builds the speaker and the speech bubble as children of one panel, so moving or removing the
// panel takes the whole group along. The parts are kept in members because later call-backs
// animate or clear them.
void HelloWorld::buildWarpPanel() {
  const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y, W = m_visibleSize.width, H = m_visibleSize.height;
  auto make = [](const char* picture) { return eng::Sprite::create(picture); };
  auto* panel = make("playscene_ui/doctor/doctor_bg.png");
  panel->setPosition(960, 0);
  panel->setAnchorPoint(eng::Vec2(0.8f, 0));
  addChild(panel, 2001);
  m_pWarpPanel = panel;
  auto* figure = make("playscene_ui/doctor/doctor_bg.png");
  figure->setPosition(400, -5);
  figure->setAnchorPoint(eng::Vec2(0.8f, 0));
  panel->addChild(figure);
  m_pWarpFigure = figure;
  // dx and dy are the gaps from the right and top edges of the visible area to the picture's own
  // edges. With origin 0, width 480, dx 50 and a picture 100 wide, the centre is at 480 - 50 - 50
  // = 380 and the right edge at 430.
  auto place = [&](eng::Node* parent, eng::Sprite* s, float dx, float dy) {
    const eng::Size z = s->getContentSize();
    s->setPosition(ox + W - dx - z.width / 2, oy + H - z.height / 2 - dy);
    parent->addChild(s);
    return s;
  };
  m_pWarpBody = place(figure, make("playscene_ui/dona/body.png"), 50, 90);
  auto* head = place(figure, make("playscene_ui/dona/head.png"), 50, 40);
  // The anchor is the point the head turns about, so it is moved down towards the neck for the
  // nodding below.
  head->setAnchorPoint(eng::Vec2(0.5f, 0.2f));
  m_pWarpHead = head;
  auto* mouth = make("playscene_ui/dona/mouth.png");
  mouth->setPosition(55, 40);
  // Invisible until runDonaEndCallBack, when the talking begins.
  mouth->setOpacity(0);
  head->addChild(mouth);
  m_pWarpMouth = mouth;
  auto* gun = place(figure, make("playscene_ui/dona/gun.png"), 194, 122);
  gun->setAnchorPoint(eng::Vec2(0.2f, 0));
  m_pWarpGun = gun;
  auto* bubble = make("playscene_ui/doctor/speech_bubble.png");
  const eng::Size b = bubble->getContentSize();
  bubble->setPosition(ox + b.width / 2 + 20, oy + H - b.height / 2 - 10);
  panel->addChild(bubble);
  m_pWarpBubble = bubble;

  using eng::RotateTo;
  gun->runAction(eng::RepeatForever::create(eng::Sequence::create(
      {eng::EaseIn::create(RotateTo::create(0.5f, 3), 2), RotateTo::create(0.5f, 0), RotateTo::create(0.5f, -3),
       eng::EaseIn::create(RotateTo::create(0.5f, 0), 3)})));
  head->runAction(eng::RepeatForever::create(eng::Sequence::create(
      {eng::EaseIn::create(RotateTo::create(0.5f, 2), 2), RotateTo::create(0.2f, 0), RotateTo::create(0.5f, -2),
       eng::EaseInOut::create(RotateTo::create(0.2f, 0), 3)})));
  figure->runAction(eng::RepeatForever::create(eng::Sequence::create(
      {RotateTo::create(1, 1), RotateTo::create(1, 0), RotateTo::create(1, -1), RotateTo::create(1, 0)})));
  // The MoveTo target repeats the figure's start position; change both together, or the figure
  // settles somewhere else.
  figure->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::MoveBy::create(0.5f, eng::Vec2(0, 1)), eng::MoveTo::create(0.5f, eng::Vec2(400, -5))})));
  figure->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::MoveBy::create(1, eng::Vec2(-2, 0)), eng::MoveBy::create(1, eng::Vec2(2, 0))})));
  // The panel is in place after 0.3 s and the talking starts at 2 s, well inside the 5.25 s of the
  // warp pictures.
  panel->runAction(eng::Sequence::create({eng::EaseIn::create(eng::MoveTo::create(0.3f, eng::Vec2(400, 0)), 2),
                                          eng::DelayTime::create(1.7f),
                                          eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::runDonaEndCallBack))}));

  auto* text = eng::Label::create(withNickname(app().GetTextData(202), m_strNickname), "Arial", 11);
  text->setColor(eng::Color3B{0, 0, 0});
  text->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  text->setPosition(b.width / 2, b.height / 2 + 20);
  bubble->addChild(text, 21, kTagBubbleText);
}

void HelloWorld::runDonaEndCallBack(eng::Node*) {
  if (m_pWarpMouth) {
    // Five times open and shut at 0.06 s each make 0.6 s of talking, and the last step leaves the
    // mouth hidden.
    std::vector<eng::FiniteTimeAction*> steps;
    for (int i = 0; i < 5; ++i) {
      steps.push_back(eng::Show::create());
      steps.push_back(eng::DelayTime::create(0.06f));
      steps.push_back(eng::Hide::create());
      steps.push_back(eng::DelayTime::create(0.06f));
    }
    // The mouth was built with opacity 0, so Show alone would not bring it up. It starts hidden so
    // that the first Show opens it.
    m_pWarpMouth->setOpacity(255);
    m_pWarpMouth->setVisible(false);
    m_pWarpMouth->runAction(eng::Sequence::create(steps));
  }
  PlaySoundEffect("play/EFF_Play_Dr_Make");
}

void HelloWorld::sprWarpEffEndCallBack(eng::Node* sender) {
  if (sender) sender->removeFromParent(true);
  // The bombing run hangs on the panel's slide-out, so without a panel the chain ends here.
  if (!m_pWarpPanel) return;
  m_pWarpPanel->runAction(eng::Sequence::create({eng::EaseOut::create(eng::MoveTo::create(0.5f, eng::Vec2(960, 0)), 2),
                                                 eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::runDonaAllEndCallBack))}));
}

void HelloWorld::runDonaAllEndCallBack(eng::Node*) {
  if (m_pWarpPanel) m_pWarpPanel->removeFromParent(true);
  // The parts were children of the panel and went with it, so their pointers are cleared together.
  m_pWarpPanel = m_pWarpFigure = m_pWarpBody = m_pWarpHead = m_pWarpMouth = m_pWarpGun = m_pWarpBubble = nullptr;
  // The step and the bomber's position go back to their start before bumbTick begins to run at 0.1
  // s.
  m_nBombStep = 0;
  m_nBomberX = 850;
  m_bBombing = true;
  schedule(ENG_TIMER(HelloWorld::bumbTick), 0.1f);
  backgroundPhase = 0;
  schedule(ENG_TIMER(HelloWorld::runFirstMoveBg), 0.5f);
}
