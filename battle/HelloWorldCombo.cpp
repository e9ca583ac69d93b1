// Combos: hits within 3 s of each other chain up; the chain shows on the HUD,
// counts for the combo missions and, in endless play, fills the uber gauge.
#include <algorithm>
#include <cstdio>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"

namespace {

// Seconds allowed between two hits before ComboTick breaks the chain.
constexpr float kComboWindow = 3.0f;

// Writes a number into either kind of text node. A null node fails both casts and nothing happens.
// Sixteen characters hold any 32-bit int with its sign and end mark.
void setText(eng::Node *n, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  if (auto *atlas = dynamic_cast<eng::LabelAtlas *>(n)) atlas->setString(text);
  if (auto *label = dynamic_cast<eng::Label *>(n)) label->setString(text);
}

}  // namespace

// The steps are uneven, so they come from a table: 3 segments give 37 and 8 give 100. Counts
// outside 1 to 8 give an empty gauge.
int HelloWorld::uberGaugePercent(int segments) {
  static constexpr int kPercent[9] = {0, 15, 26, 37, 47, 58, 68, 79, 100};
  return segments >= 1 && segments <= 8 ? kPercent[segments] : 0;
}

// Handles one hit. The first normally just opens the window; from the second on the block below
// restarts the window, redraws the combo and may fill the gauge. With m_bFreeCombo set, the block
// runs from the first hit too.
void HelloWorld::HitComboCCNpcNotification(const eng::Payload &payload) {
  m_strLastHit = payload.text;
  // Missions get the count before this hit is added, the same number showCombo later displays. A
  // target of 10 is therefore met on the eleventh hit of a chain.
  if (GameApp::shared()->m_bStageMode) countComboMissions(m_nComboCount);
  m_nComboCount += 1;
  if (m_bComboOn || m_bFreeCombo) {
    // Dropping the old timer first gives the chain a full new window from this hit.
    unschedule(ENG_TIMER(HelloWorld::ComboTick));
    schedule(ENG_TIMER(HelloWorld::ComboTick), kComboWindow);
    m_bComboOn = true;
    if (m_nBestCombo < m_nComboCount) m_nBestCombo = static_cast<int>(m_nComboCount);

    const float right = m_visibleOrigin.x + m_visibleSize.width, bottom = m_visibleOrigin.y;
    for (eng::Sprite *caption : {m_pComboLabel, m_pComboLabelBig}) {
      if (!caption) continue;
      // Stopping the actions also drops the pending callback that would hide the captions, so the
      // previous hit cannot blank the combo shown for this one.
      caption->stopAllActions();
      caption->setVisible(false);
      caption->setScale(1.0f);
      const eng::Size s = caption->getContentSize();
      caption->setPosition(right - s.width / 2 - 40, bottom + m_visibleSize.height / 1.25f - s.height / 2);
    }
    for (int tag : {kTagComboSmall, kTagComboBig, kTagComboNumber}) {
      if (eng::Node *n = getChildByTag(tag)) {
        n->stopAllActions();
        n->setVisible(false);
      }
    }
    // A segment is earned at multiples of the step: with a step of 10, at hits 10, 20 and 30. The
    // test for a positive step comes first because the remainder by zero is undefined. The ring
    // count rises now, and the gauge follows half a second later.
    if (!GameApp::shared()->m_bStageMode && !m_bUberShotOn && m_nUberComboStep > 0 &&
        m_nComboCount % m_nUberComboStep == 0) {
      m_nUberRing += 1;
      runAction(eng::Sequence::create(
          {eng::DelayTime::create(0.5f),
           eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprRingUbershotImgEndCallBack_CLEAN_UP))}));
    }
    if (m_nComboCount != 1) showCombo(m_nComboCount - 1);
  }
  if (m_nComboCount == 1) {
    unschedule(ENG_TIMER(HelloWorld::ComboTick));
    schedule(ENG_TIMER(HelloWorld::ComboTick), kComboWindow);
    m_bComboOn = true;
  }
}

// Updates combo missions, kinds 4 to 6, in both slots. Progress follows the running chain and
// falls back when it breaks, but a cleared slot keeps showing its target.
void HelloWorld::countComboMissions(int progress) {
  for (int slot = 0; slot < 2; ++slot) {
    StageMission &m = m_stageMission[slot];
    if (m.m_nKind != 4 && m.m_nKind != 5 && m.m_nKind != 6) continue;
    m.m_nProgress = progress;
    const int target = m.m_nTarget;
    showMissionSlot(slot, target, progress >= target || m.m_nCleared != 0 ? target : progress);
    // Equality is enough because the count grows by one per hit and so meets the target on its
    // way. The cleared flag keeps a second chain from playing the effect again.
    if (progress == target && m.m_nCleared == 0) {
      m.m_nCleared = 1;
      stage_mission_clear_effect();
    }
  }
}

void HelloWorld::showCombo(int shown) {
  // The count includes the opening hit, so the big style starts at the eleventh hit, when the
  // number shown is 10.
  const bool big = m_nComboCount > 10;
  eng::Sprite *caption = big ? m_pComboLabelBig : m_pComboLabel;
  eng::Node *number = getChildByTag(kTagComboNumber);
  eng::Node *colour = getChildByTag(big ? kTagComboBig : kTagComboSmall);
  if (caption) {
    caption->setVisible(true);
    caption->runAction(eng::Sequence::create(
        {eng::FadeIn::create(0.1f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::returnsComboallBack))}));
  }
  const float right = m_visibleOrigin.x + m_visibleSize.width, bottom = m_visibleOrigin.y;
  const float height = m_visibleSize.height;
  if (number) setText(number, shown);
  if (colour) setText(colour, shown);
  // Measured after the text is set, since the width depends on the digits. Number and colour layer
  // share one position so that they overlap exactly.
  const eng::Size n = number ? number->getContentSize() : eng::Size();
  const eng::Vec2 at(right - n.width / 2 - (big ? 163 : 159), bottom + height / 1.2f - n.height / 2);
  for (eng::Node *label : {number, colour}) {
    if (!label) continue;
    label->setPosition(at);
    label->setVisible(true);
  }
  if (colour)
    colour->runAction(
        eng::Sequence::create({eng::FadeIn::create(0.1f), eng::FadeOut::create(0.1f), eng::FadeIn::create(0.1f)}));
  // Each shown combo gets its own ring, which grows and fades for 0.6 s and is then removed by its
  // callback, so rings from quick hits may overlap.
  eng::Sprite *ring =
      eng::Sprite::create(big ? "playscene_ui/eff_combo_ring_2.png" : "playscene_ui/eff_combo_ring_1.png");
  ring->setPosition(right - n.width / 2 - (big ? 163 : 143), bottom + height / 1.15f - n.height / 2);
  ring->setScale(0.5f);
  addChild(ring, 3);
  ring->runAction(
      eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.2f), eng::FadeOut::create(0.4f),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::returnspr_COMBO_NORML_RING_EndBack))}));
}

// Breaks the chain when no hit came in time. It leaves the captions alone; they are hidden by
// their own callbacks about 1.3 s after the last shown hit, well before the window closes.
void HelloWorld::ComboTick(float) {
  unschedule(ENG_TIMER(HelloWorld::ComboTick));
  m_nComboCount = 0;
  m_bComboOn = false;
}

// The zero move is a 1.2 s pause before hiding. It runs on the small caption even for a big combo,
// and the next hit cancels it by stopping that caption's actions.
void HelloWorld::returnsComboallBack(eng::Node *) {
  if (!m_pComboLabel) return;
  m_pComboLabel->runAction(
      eng::Sequence::create({eng::MoveBy::create(1.2f, eng::Vec2(0, 0)),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::returnComboEndCallBack))}));
}

void HelloWorld::returnComboEndCallBack(eng::Node *) {
  for (eng::Sprite *caption : {m_pComboLabel, m_pComboLabelBig})
    if (caption) caption->setVisible(false);
  for (int tag : {kTagComboSmall, kTagComboNumber, kTagComboBig})
    if (eng::Node *n = getChildByTag(tag)) n->setVisible(false);
}

void HelloWorld::returnspr_COMBO_NORML_RING_EndBack(eng::Node *sender) {
  if (sender) sender->removeFromParent();
}

void HelloWorld::RotatesprComBoProgressBorderLightEndCallBack(eng::Node *sender) {
  if (sender) sender->removeFromParent();
}

// Brings the gauge up to the current ring count and, when it is full, starts the uber countdown.
void HelloWorld::sprRingUbershotImgEndCallBack_CLEAN_UP(eng::Node *) {
  GameApp &app = *GameApp::shared();
  const int ring = m_nUberRing;
  if (m_pUberGauge) m_pUberGauge->setPercentage(static_cast<float>(uberGaugePercent(ring)));
  // The guide shows once for the user: the flag is set before GameSaveData so that the save
  // includes it.
  if (ring == 1 && app.m_nUserData[UserData::kGuideUberGauge] == 0) {
    app.m_nUserData[UserData::kGuideUberGauge] = 1;
    runDoctor(8);
    app.GameSaveData();
  }
  // A late callback may arrive after the countdown has begun. The starting flag then keeps the
  // step from rising twice and a second countdown from appearing.
  if (ring < 8 || m_bUberStarting) return;
  m_nUberComboStep += 5;  // each later gauge needs more hits
  m_bUberStarting = true;
  eng::Sprite *three = eng::Sprite::create("playscene_ui/ubershot/uber_3.png");
  three->setPosition(m_visibleOrigin + eng::Vec2(m_visibleSize.width / 2, m_visibleSize.height / 2));
  three->setScale(7.0f);
  addChild(three, 20, kTagUberCountdown);
  three->runAction(eng::Sequence::create({eng::ScaleTo::create(0.25f, 1.0f), eng::DelayTime::create(0.5f),
                                          eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::callbackSprUberCount2))}));
  schedule(ENG_TIMER(HelloWorld::runUberTick), 0.15f);
}
