// The stage missions (briefing, start banner, board, progress, clear effect, result
// panel) and the guide missions of endless plays.
#include <cstdio>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Sound.h"
#include "enemies/CCObjectMonster.h"

namespace {

using Row = HelloWorld::StageMissionRow;
// Rows by world 1-7, columns stage 1-9 then "other".
constexpr Row kMissionTable[7][10] = {
    {{1, 30, 30, 36}, {2, 50, 30, 60}, {13, 30, 30, 40}, {15, 30, 30, 100}, {15, 30, 18, 10}, {8, 2, 29, 500},
     {17, 70, 30, 100}, {7, 1, 30, 100}, {19, 1, 2, 30}, {3, 1, 3, 1}},
    {{4, 100, 23, 100}, {30, 115, 7, 1}, {13, 30, 8, 5}, {29, 1300, 20, 12}, {30, 120, 5, 150}, {28, 1, 23, 100},
     {1, 70, 21, 5}, {14, 4, 11, 1}, {13, 20, 22, 1}, {10, 1, 10, 1}},
    {{30, 150, 23, 100}, {6, 200, 9, 3}, {29, 1500, 18, 15}, {11, 1, 7, 1}, {30, 100, 12, 10}, {9, 3, 23, 100},
     {1, 100, 6, 200}, {12, 20, 11, 1}, {12, 30, 24, 1}, {3, 1, 3, 1}},
    {{9, 15, 21, 15}, {16, 50, 30, 70}, {30, 100, 28, 1}, {13, 40, 4, 100}, {8, 15, 9, 15}, {20, 15, 30, 80},
     {17, 70, 30, 80}, {22, 3, 13, 40}, {28, 1, 19, 3}, {3, 1, 3, 1}},
    {{29, 2000, 30, 100}, {21, 10, 9, 10}, {29, 3000, 20, 10}, {8, 15, 30, 100}, {20, 12, 16, 50}, {30, 110, 28, 1},
     {29, 2500, 19, 5}, {5, 150, 13, 50}, {30, 120, 24, 1}, {3, 1, 3, 1}},
    {{13, 30, 15, 30}, {21, 7, 30, 60}, {8, 10, 4, 100}, {9, 10, 30, 100}, {12, 20, 29, 1000}, {19, 2, 9, 7},
     {17, 70, 20, 10}, {22, 2, 30, 100}, {24, 1, 19, 5}, {3, 1, 3, 1}},
    {{16, 50, 4, 100}, {21, 10, 30, 120}, {28, 1, 23, 100}, {29, 1000, 19, 2}, {30, 120, 12, 20}, {29, 2000, 17, 70},
     {9, 10, 19, 5}, {5, 150, 30, 130}, {22, 1, 24, 1}, {3, 1, 3, 1}},
};

// Combo missions get their progress by assignment, so it can fall again; showMissionLabels and
// stageMissionCombo depend on this grouping.
bool isComboKind(int kind) { return kind >= 4 && kind <= 6; }
// Sack missions are settled in one go by stageMissionFinalSack. Kind 28 also cuts the life to 1 in
// ReadyStageGame.
bool isSackKind(int kind) { return kind == 3 || kind == 10 || kind == 28; }

// Tags without a child are passed over, so a list may name nodes that were not built.
void removeTags(eng::Node* layer, std::initializer_list<int> tags) {
  for (int tag : tags)
    if (eng::Node* n = layer->getChildByTag(tag)) layer->removeChild(n, true);
}

// Does nothing if the tag has no child or the child is another type of node, so it can be called
// before the board exists.
void setDigits(eng::Node* layer, int tag, int value) {
  if (auto* label = dynamic_cast<eng::LabelAtlas*>(layer->getChildByTag(tag))) label->setString(std::to_string(value));
}

}  // namespace

eng::Vec2 HelloWorld::screenCentre() const {
  return eng::Vec2(m_visibleOrigin.x + m_visibleSize.width / 2, m_visibleOrigin.y + m_visibleSize.height / 2);
}

// Finds the two missions of a stage. World 2, stage 4 reads row 1, column 3, which is {29, 1300,
// 20, 12}. A stage outside 1 to 9 uses the last column, and a world outside 1 to 7 gets the fixed
// row, so the table is never read out of bounds.
HelloWorld::StageMissionRow HelloWorld::stageMissionRow(int world, int stage) {
  if (world < 1 || world > 7) return {3, 1, 3, 1};
  const int column = stage >= 1 && stage <= 9 ? stage - 1 : 9;
  return kMissionTable[world - 1][column];
}

// Judges a kill by its record and by the weapon in hand, without touching any state. For kind 13 a
// record with gun 6 counts whatever is in hand, and gun 8 in hand counts whatever the record says.
// Kinds without a case return false because other steps advance them.
bool HelloWorld::stageMissionKillCounts(int kind, const DieMonsterInfo& info, int hand) {
  auto handIn = [hand](std::initializer_list<int> ids) {
    for (int id : ids)
      if (id == hand) return true;
    return false;
  };
  switch (kind) {
    case 1: return info.gunType == 0 || handIn({1, 2, 9, 10});
    case 2: return info.gunType == 3 || handIn({4, 5, 11, 12});
    case 8: return info.type == MonsterKind::Thief;
    case 9: return info.type == MonsterKind::SwimDuck;
    case 13: return info.gunType == 6 || hand == 8;
    case 14: return info.type == MonsterKind::WaterSki;
    case 15:
    case 16:
    case 17:
    case 23:
    case 31: return info.headshot == 1;
    case 18: return info.type == MonsterKind::TypeE;
    case 19: return info.type == MonsterKind::Boss3;
    case 20: return info.type == MonsterKind::Crazy;
    case 21: return info.type == MonsterKind::FlyKite;
    case 22: return info.type == MonsterKind::Boss1;
    case 24: return info.type == MonsterKind::Boss2;
    case 30: return true;
    default: return false;
  }
}

// --- briefing and start banner ---

void HelloWorld::buildMissionPanel(const char* normal, const char* pushed, eng::MenuSel callback, bool blink) {
  const int world = app().m_nStageSel[StageSel::kBattleWorld], stage = app().m_nStageSel[StageSel::kBattleStage];
  const eng::Vec2 m = screenCentre();
  auto put = [this](eng::Node* n, eng::Vec2 at, int tag) {
    n->setPosition(at);
    addChild(n, 21, tag);
    return n;
  };
  put(eng::Sprite::create("playscene_ui/mission/stage/stage_mission_frame.png"), m, kTagMissionFrame);
  // One buffer serves all the names; each sprite is created before the next name is written over
  // it.
  char name[96];
  // Worlds above 2 share the last title picture of world 3.
  if (world <= 2)
    snprintf(name, sizeof name, "playscene_ui/mission/stage/title/%d-%d_title.png", world, stage);
  else
    snprintf(name, sizeof name, "playscene_ui/mission/stage/title/%d-%d_title.png", 3, 9);
  put(eng::Sprite::create(name), m + eng::Vec2(28, 43), kTagMissionTitle);
  const int slotTag[2] = {kTagMissionSlot1, kTagMissionSlot2};
  const float slotY[2] = {-24, -44};
  for (int slot = 0; slot < 2; ++slot) {
    snprintf(name, sizeof name, "playscene_ui/mission/stage/doc/%d_doc.png",
             static_cast<int>(m_stageMission[slot].m_nKind));
    eng::Node* picture = put(eng::Sprite::create(name), m + eng::Vec2(120, slotY[slot]), slotTag[slot]);
    // Only the briefing blinks. A cycle takes 1.1 seconds and ends when the node is removed.
    if (blink)
      picture->runAction(eng::RepeatForever::create(eng::Sequence::create(
          {eng::FadeIn::create(0.5f), eng::DelayTime::create(0.1f), eng::FadeOut::create(0.5f)})));
  }
  auto* button = eng::MenuItemImage::create(normal, pushed, this, callback);
  button->setPosition(m + eng::Vec2(0, -90));
  auto* menu = eng::Menu::create({button});
  menu->setPosition(0, 0);
  addChild(menu, 21, kTagMissionMenu);
}

// Sets up both missions from the table and then shows the briefing. The play itself waits for the
// button, whose callback leads to StartStageGame.
void HelloWorld::ReadyStageGame() {
  StopSoundBack();
  PlaySoundBack("mission_bg", true);
  PlaySoundEffect("mission");
  // Flags and progress are reset because the slots may still hold the results of an earlier stage.
  for (auto& slot : m_stageMission) slot.m_nCleared = 0;
  const Row row = stageMissionRow(app().m_nStageSel[StageSel::kBattleWorld], app().m_nStageSel[StageSel::kBattleStage]);
  m_stageMission[0].m_nKind = row.kind1;
  m_stageMission[0].m_nTarget = row.target1;
  m_stageMission[1].m_nKind = row.kind2;
  m_stageMission[1].m_nTarget = row.target2;
  for (auto& slot : m_stageMission) slot.m_nProgress = 0;
  // If either slot has this kind, the play runs on a single life. The maximum is lowered too, so
  // that it agrees with the current value.
  if (row.kind1 == 28 || row.kind2 == 28) {
    m_nLife = 1;
    m_nLifeMax = 1;
  }
  buildMissionPanel("playscene_ui/mission/stage/stage_mission_start_normal.png",
                    "playscene_ui/mission/stage/stage_mission_start_push.png",
                    ENG_MENU(HelloWorld::ReadyStageGameCallback), true);
}

void HelloWorld::ReadyStageGameCallback(eng::Ref*) {
  PlaySoundEffect("ui/EFF_UI_Button_OK");
  // The panel goes before the start banner comes, as both are drawn at z 21.
  removeTags(this, {kTagMissionFrame, kTagMissionTitle, kTagMissionSlot1, kTagMissionMenu, kTagMissionSlot2});
  StopSoundBack();
  StartStageGame();
}

void HelloWorld::StartStageGame() {
  PlaySoundEffect("play/EFF_Play_Wave_Normal");
  auto* banner = eng::Sprite::create("playscene_ui/stage_doc/stage_start.png");
  banner->setPosition(screenCentre() + eng::Vec2(0, 30));
  banner->setScale(0.4f);
  addChild(banner, 21);
  // The banner grows for 0.8 seconds and holds for 1.3, so the callback comes after 2.1 seconds.
  // It receives the banner as its sender.
  banner->runAction(eng::Sequence::create({eng::ScaleTo::create(0.8f, 0.7f), eng::DelayTime::create(1.3f),
                                           eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::ReadyStageGameEndCallBack))}));
}

// --- the board and the progress steps ---

void HelloWorld::showMissionMsg() {
  if (app().m_bStageMode) showMissionMsgBoard();
}

// Builds the board from scratch. Each node it adds first replaces one with the same tag, so a
// repeated call leaves no doubles. The numbers are filled in last, when all the labels exist.
void HelloWorld::showMissionMsgBoard() {
  const float w = m_visibleSize.width, h = m_visibleSize.height;
  char name[96];
  eng::Sprite* pictures[2] = {};
  for (int slot = 0; slot < 2; ++slot) {
    if (eng::Node* old = getChildByTag(kTagBoardPicture[slot])) removeChild(old, true);
    snprintf(name, sizeof name, "playscene_ui/mission/stage/msg/%d_msg.png",
             static_cast<int>(m_stageMission[slot].m_nKind));
    pictures[slot] = eng::Sprite::create(name);
  }
  pictures[0]->setPosition(w / 2 + 5, h + 5);
  // The second picture hangs below the first by its own height, so the two touch when their
  // heights are equal.
  pictures[1]->setPosition(w / 2 + 5, pictures[0]->getPositionY() - pictures[1]->getContentSize().height);
  for (int slot = 0; slot < 2; ++slot) {
    eng::Sprite* p = pictures[slot];
    addChild(p, 3, kTagBoardPicture[slot]);
    const float right = p->getPositionX() + p->getContentSize().width / 2, y = p->getPositionY();
    auto digits = [&](const char* text, eng::Vec2 anchor, float x, int tag) {
      if (eng::Node* old = getChildByTag(tag)) removeChild(old, true);
      auto* label = eng::LabelAtlas::create(text, "playscene_ui/mission/stage/msg/stage_mission_message_number.png",
                                            6, 10, '.');
      label->setScale(0.7f);
      label->setAnchorPoint(anchor);
      label->setPosition(x, y);
      addChild(label, 3, tag);
    };
    // Placeholder texts; the loop at the end writes the real values.
    digits("0000", eng::Vec2(0, 0.5f), right - 17.5f, kTagBoardTarget[slot]);
    // The slash is a glyph of the same number picture, since '/' comes right after the start
    // character '.'.
    digits("/", eng::Vec2(0, 0.5f), right - 23.5f, kTagBoardSlash[slot]);
    // Anchored on the right, so the progress grows to the left and does not run over the slash,
    // while the target grows to the right.
    digits("0000", eng::Vec2(1, 0.5f), right - 22.5f, kTagBoardProgress[slot]);
  }
  if (eng::Node* old = getChildByTag(kTagBoardStar)) removeChild(old, true);
  auto* star = eng::Sprite::create("playscene_ui/mission/stage/star0.png");
  // Measured from the second picture: 12 points in from its left edge, level with its top.
  // stage_mission_clear_effect later finds this star by tag.
  star->setPosition(pictures[1]->getPositionX() - pictures[1]->getContentSize().width / 2 + 12,
                    pictures[1]->getPositionY() + pictures[1]->getContentSize().height / 2);
  addChild(star, 3, kTagBoardStar);
  for (int slot = 0; slot < 2; ++slot) {
    setDigits(this, kTagBoardTarget[slot], m_stageMission[slot].m_nTarget);
    setDigits(this, kTagBoardProgress[slot], m_stageMission[slot].m_nProgress);
  }
}

void HelloWorld::showMissionLabels(int slot) {
  const StageMission& m = m_stageMission[slot];
  const int target = m.m_nTarget, progress = m.m_nProgress;
  // Overshoot is shown as the target. A cleared combo mission also stays at the target when the
  // combo drops: with target 100 and a new combo of 3, the board still shows 100.
  const bool full = progress >= target || (isComboKind(m.m_nKind) && m.m_nCleared != 0);
  setDigits(this, kTagBoardTarget[slot], target);
  setDigits(this, kTagBoardProgress[slot], full ? target : progress);
}

// The shared step for counted and assigned progress. With assign the value replaces the progress;
// without it one is added and the value is ignored.
void HelloWorld::stageMissionStep(int slot, int value, bool assign) {
  StageMission& m = m_stageMission[slot];
  if (assign)
    m.m_nProgress = value;
  else
    m.m_nProgress += 1;
  showMissionLabels(slot);
  // Gold can jump past the target, so kind 29 accepts anything from the target up. The other kinds
  // need the exact value: a count that goes up by one meets it once, but an assigned value that
  // skips it does not clear.
  const bool reached = m.m_nKind == 29 ? m.m_nProgress >= m.m_nTarget : m.m_nProgress == m.m_nTarget;
  if (reached && m.m_nCleared == 0) {
    // Set before the effect, which reads the flags to choose its star, and kept so that the
    // mission clears once.
    m.m_nCleared = 1;
    stage_mission_clear_effect();
  }
}

void HelloWorld::stageMissionKill(const DieMonsterInfo& info) {
  if (!app().m_bStageMode) return;
  // Counting goes on past the target; the board shows the target and clears once.
  for (int slot = 0; slot < 2; ++slot)
    if (stageMissionKillCounts(m_stageMission[slot].m_nKind, info, m_nGunType)) stageMissionStep(slot, 0, false);
}

// Hands over the current combo rather than an increment, so a broken combo lowers the progress
// again.
void HelloWorld::stageMissionCombo(int combo) {
  if (!app().m_bStageMode) return;
  for (int slot = 0; slot < 2; ++slot)
    if (isComboKind(m_stageMission[slot].m_nKind)) stageMissionStep(slot, combo, true);
}

void HelloWorld::stageMissionGold(int gold) {
  for (int slot = 0; slot < 2; ++slot) {
    const StageMission& m = m_stageMission[slot];
    // The amount is capped: 1350 gold against a target of 1300 is stored as 1300, which clears the
    // mission. After that the slot is left alone.
    if (m.m_nKind == 29 && m.m_nCleared == 0) stageMissionStep(slot, gold < m.m_nTarget ? gold : m.m_nTarget, true);
  }
}

// Clears the sack missions without counting. A row such as {3, 1, 3, 1} has the kind in both
// slots, so one call clears both and plays the effect twice, first with one star and then with
// two.
void HelloWorld::stageMissionFinalSack() {
  for (int slot = 0; slot < 2; ++slot) {
    StageMission& m = m_stageMission[slot];
    if (!isSackKind(m.m_nKind) || m.m_nCleared != 0) continue;
    m.m_nCleared = 1;
    // Sack missions in the table have target 1, so the board now reads 1 of 1.
    m.m_nProgress = 1;
    showMissionLabels(slot);
    stage_mission_clear_effect();
  }
}

// Counts one step for kind 12. The test of the cleared flag stops the progress at the target,
// unlike the kill missions, which count on.
void HelloWorld::countGassMonsterMission() {
  for (int slot = 0; slot < 2; ++slot)
    if (m_stageMission[slot].m_nKind == 12 && m_stageMission[slot].m_nCleared == 0) stageMissionStep(slot, 0, false);
}

// Plays the celebration and updates the star on the board. Callers must have set the cleared flag
// already, or the star would lag one mission behind.
void HelloWorld::stage_mission_clear_effect() {
  const eng::Vec2 centre = screenCentre(), lowered = centre - eng::Vec2(0, 20);
  auto* wow = eng::Sprite::create("playscene_ui/warp_wave/wow.png");
  wow->setPosition(240, -320);
  addChild(wow, 21);
  std::vector<eng::FiniteTimeAction*> steps;
  // The first move brings the picture in from below the screen. Then it shakes between two heights
  // 20 points apart: 25 moves of 0.08 seconds make 2 seconds, before it drops out and removes
  // itself.
  for (int i = 0; i < 25; ++i)
    steps.push_back(eng::EaseIn::create(eng::MoveTo::create(0.08f, i % 2 == 0 ? lowered : centre), 2));
  steps.push_back(eng::MoveTo::create(0.08f, eng::Vec2(240, -320)));
  steps.push_back(eng::RemoveSelf::create());
  wow->runAction(eng::Sequence::create(steps));
  PlaySoundEffect("ui/EFF_UI_MyScore_Break");

  auto* burst = rewardBurst("playscene_ui/stage_result/effect_star.png", centre + eng::Vec2(-175, 47));
  // Zero variance gives all the particles the same start and end colours.
  burst->startColorVar = burst->endColorVar = {0, 0, 0, 0};
  addChild(burst, 20);
  PlaySoundEffect("ui/EFF_UI_Challenge_WIN");

  int cleared = 0;
  for (const auto& slot : m_stageMission) cleared += slot.m_nCleared != 0 ? 1 : 0;
  // The board may not be on screen, in which case only the effect is seen.
  if (auto* star = dynamic_cast<eng::Sprite*>(getChildByTag(kTagBoardStar))) {
    char name[64];
    snprintf(name, sizeof name, "playscene_ui/mission/stage/star%d.png", cleared);
    star->setDisplayFrame(eng::SpriteFrame::create(name));
  }
}

// --- the stage-won panel ---

void HelloWorld::showMissionResult() {
  m_bHalted = true;
  m_bSpawnOn = false;
  m_bRivalRewardPending = false;
  schedule(ENG_TIMER(HelloWorld::recv), 0.1f);
  disableAllUISystem();
  buildMissionPanel("playscene_ui/mission/stage/stage_mission_ok_normal.png",
                    "playscene_ui/mission/stage/stage_mission_ok_push.png", ENG_MENU(HelloWorld::EndStageGameCallback),
                    false);
  // Both missions must be cleared for a success; one alone gives the fail stamp.
  const bool success = m_stageMission[0].m_nCleared != 0 && m_stageMission[1].m_nCleared != 0;
  if (success) PlaySoundEffect("ui/EFF_UI_MyScore_Break");
  auto* stamp = eng::Sprite::create(success ? "playscene_ui/mission/stage/mission_success.png"
                                            : "playscene_ui/mission/stage/mission_fail.png");
  stamp->setPosition(screenCentre() + eng::Vec2(72, -10));
  // The stamp starts ten times too large and shrinks to its size in 0.3 seconds. The callback then
  // plays the sound of the impact.
  stamp->setScale(10);
  addChild(stamp, 21, kTagMissionStamp);
  stamp->runAction(eng::Sequence::create(
      {eng::ScaleTo::create(0.3f, 1), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::StageGameMissionResultCallBack))}));
}

void HelloWorld::StageGameMissionResultCallBack(eng::Node*) { PlaySoundEffect("weapon/shoot/EFF_Weapon_Att_Launcher"); }

void HelloWorld::EndStageGameCallback(eng::Ref*) {
  PlaySoundEffect("ui/EFF_UI_Button_OK");
  // The list of the briefing plus the stamp, which exists only on the result panel.
  removeTags(this, {kTagMissionFrame, kTagMissionTitle, kTagMissionSlot1, kTagMissionMenu, kTagMissionSlot2, kTagMissionStamp});
  // The stage with this code shows its closing scene first; all the others end directly.
  if (app().m_nStageSel[StageSel::kCode] == 69)
    stage_end_doc();
  else
    endStage();
}

void HelloWorld::MissionClear_Sound_EndBack(eng::Node*) {
  PlaySoundEffect("weapon/shoot/EFF_Weapon_Att_Launcher");
  // With the flag set, moveStageGauge no longer moves the bar or starts the top score celebration
  // for points added from here on.
  m_bStageGaugeFull = true;
  schedule(ENG_TIMER(HelloWorld::missionClearScoreTick1), 0.9f);
  // A short jolt of the whole layer. The second move must bring it back to the origin, or
  // everything on it would stay 2 points off.
  runAction(eng::Sequence::create({eng::MoveTo::create(0.02f, eng::Vec2(2, 2)), eng::MoveTo::create(0, eng::Vec2(0, 0))}));
}

// --- guide missions of endless plays ---

eng::Node* HelloWorld::newMissionBanner(const char* picture) {
  if (m_pDoctorPanel) {
    // The callbacks of an old slide act on m_pDoctorPanel. Left running, they would move or remove
    // the new panel.
    m_pDoctorPanel->stopAllActions();
    m_pDoctorPanel->removeFromParent(true);
  }
  auto* panel = eng::Sprite::create("playscene_ui/doctor/doctor_bg.png");
  panel->setPosition(-480, 0);
  // With the anchor on the right edge, x -480 lies wholly off the left side, and moving to 480
  // slides the panel in until its right edge is there.
  panel->setAnchorPoint(eng::Vec2(1, 0));
  addChild(panel, 21);
  m_pDoctorPanel = panel;
  auto* sign = eng::Sprite::create(picture);
  const eng::Size s = sign->getContentSize();
  sign->setPosition(m_visibleOrigin.x + s.width / 2 + 20, m_visibleOrigin.y + m_visibleSize.height - s.height / 2 - 65);
  // A child of the panel, so it slides along with it.
  panel->addChild(sign, 21);
  return sign;
}

// Announces a guide mission. Three callbacks follow one another: the panel slides in and waits,
// runMissionEndCallBack slides it out, and runMissionEnd2CallBack starts the play.
void HelloWorld::runMission(int id) {
  eng::Node* sign = newMissionBanner("playscene_ui/mission/mission.png");
  const char* text = app().GetTextData(id == 2 ? 141 : 140);
  // A missing text gives an empty label rather than a null string.
  auto* label = eng::Label::create(text ? text : "", "Arial", 16);
  label->setColor(eng::Color3B{255, 255, 255});
  label->setAnchorPoint(eng::Vec2(0, 0.5f));
  label->setPosition(27, sign->getContentSize().height - 33);
  sign->addChild(label, 0, kTagGuideLabel);
  m_pDoctorPanel->runAction(
      eng::Sequence::create({eng::EaseIn::create(eng::MoveTo::create(1.2f, eng::Vec2(480, 0)), 2),
                             eng::DelayTime::create(2.0f),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::runMissionEndCallBack))}));
  playBackgroundMusicStart();
}

void HelloWorld::runMissionEndCallBack(eng::Node*) {
  // The panel may have been taken down in the meantime, so each later stage of the slide tests the
  // pointer first.
  if (!m_pDoctorPanel) return;
  m_pDoctorPanel->runAction(
      eng::Sequence::create({eng::EaseOut::create(eng::MoveTo::create(1.2f, eng::Vec2(-480, 0)), 2),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::runMissionEnd2CallBack))}));
}

void HelloWorld::runMissionEnd2CallBack(eng::Node*) {
  // These three steps stand outside the test below: the play must start even if the panel is
  // already gone.
  m_bSpawnOn = true;
  m_nPlayState = 2;
  startRunTick();
  if (m_pDoctorPanel) {
    m_pDoctorPanel->stopAllActions();
    m_pDoctorPanel->removeAllChildren(true);
    m_pDoctorPanel->removeFromParent(true);
    // The removed panel may be freed, and the other callbacks use null as the sign that there is
    // none.
    m_pDoctorPanel = nullptr;
  }
}

// Starts the clear sequence; the argument is not used. The play is not halted while it runs. The
// steps are slide in, stamp, slide out and removal, each started by the end of the one before.
void HelloWorld::runMissionClear(int) {
  // Set at once, so that kills during the animation do not start it again.
  m_bGuideMissionCleared = true;
  newMissionBanner("playscene_ui/mission/mission_c_m.png");
  m_pDoctorPanel->runAction(
      eng::Sequence::create({eng::EaseIn::create(eng::MoveTo::create(0.5f, eng::Vec2(480, 0)), 2),
                             eng::DelayTime::create(0.05f),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::runMissionClearEndCallBack))}));
}

void HelloWorld::runMissionClearEndCallBack(eng::Node*) {
  if (!m_pDoctorPanel) return;
  PlaySoundEffect("ui/EFF_UI_MyScore_Break");
  auto* stamp = eng::Sprite::create("playscene_ui/mission/mission_c_a.png");
  const eng::Size s = stamp->getContentSize();
  stamp->setPosition(m_visibleOrigin.x + s.width / 2 + 140, m_visibleOrigin.y + m_visibleSize.height - s.height / 2 - 45);
  stamp->setScale(10);
  m_pDoctorPanel->addChild(stamp, 21);
  // The stamp drives the timing from here: 0.2 seconds to land and 1.8 to stay. Its callback ends
  // the shaking of the panel.
  stamp->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.7f), eng::DelayTime::create(1.8f),
                                          eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::runMissionClear2EndCallBack))}));
  // This shake has no end of its own; runMissionClear2EndCallBack must stop it.
  m_pDoctorPanel->runAction(eng::RepeatForever::create(eng::Sequence::create(
      {eng::MoveTo::create(0.05f, eng::Vec2(480, 0)), eng::MoveTo::create(0.05f, eng::Vec2(480, 2))})));
}

void HelloWorld::runMissionClear2EndCallBack(eng::Node*) {
  if (!m_pDoctorPanel) return;
  // Without this the endless shake would keep pulling the panel back to x 480 while it slides out.
  m_pDoctorPanel->stopAllActions();
  m_pDoctorPanel->runAction(
      eng::Sequence::create({eng::EaseOut::create(eng::MoveTo::create(0.5f, eng::Vec2(-480, 0)), 2),
                             eng::DelayTime::create(0.05f),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::runMissionClear3EndCallBack))}));
}

// Takes the panel down after the slide. Unlike runMissionEnd2CallBack it leaves spawning and the
// play state alone, because the play was already running.
void HelloWorld::runMissionClear3EndCallBack(eng::Node*) {
  if (!m_pDoctorPanel) return;
  m_pDoctorPanel->stopAllActions();
  m_pDoctorPanel->removeAllChildren(true);
  m_pDoctorPanel->removeFromParent(true);
  m_pDoctorPanel = nullptr;
}
