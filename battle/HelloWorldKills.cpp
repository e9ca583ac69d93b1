// The kill record: mission progress, kill and head-shot counts, the floating score or
// bonus picture, the score and its stage gauge, and the gold a kill drops.
#include <algorithm>
#include <cstdio>

#include "battle/BattleParticles.h"
#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Sound.h"
#include "core/WowBanner.h"
#include "enemies/CCObjectMonster.h"

namespace {

// A mission label by tag: on the layer, else on the mission board.
void setLabelText(eng::Node* layer, eng::Node* board, int tag, int value) {
  // The layer is searched first, so a label there wins over one with the same tag on the board.
  eng::Node* n = layer->getChildByTag(tag);
  if (!n && board) n = board->getChildByTag(tag);
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  // A cast of null gives null, so a missing label is skipped quietly. Both label types are tried
  // because they share no setter here.
  if (auto* atlas = dynamic_cast<eng::LabelAtlas*>(n)) atlas->setString(text);
  if (auto* label = dynamic_cast<eng::Label*>(n)) label->setString(text);
}

// Whether a kill counts for a stage mission of this kind.
bool killCounts(int kind, const DieMonsterInfo& k, int inHand) {
  // A new mission kind needs a case here, and stageMissionKillCounts switches on the same kinds.
  // Kinds that fall to the default get no progress from kills: combos, gold, the sack and gas have
  // their own steps.
  switch (kind) {
    case 30:
      return true;
    case 1:
      // The record's gun and the gun in hand are both looked at. A kill recorded for gun 4 still
      // counts here if the player holds gun 1 by then.
      return k.gunType == 0 || inHand == 1 || inHand == 2 || inHand == 9 || inHand == 10;
    case 2:
      return k.gunType == 3 || inHand == 4 || inHand == 5 || inHand == 11 || inHand == 12;
    case 13:
      return k.gunType == 6 || inHand == 8;
    case 15:
    case 16:
    case 17:
    case 23:
    case 31:
      return k.headshot == 1;
    case 8:
      return k.type == 8;
    case 9:
      return k.type == 10;
    case 14:
      return k.type == 12;
    case 18:
      return k.type == 35;
    case 19:
      return k.type == 28;
    case 20:
      return k.type == 71;
    case 21:
      return k.type == 11;
    case 22:
      return k.type == 24;
    case 24:
      return k.type == 25;
    default:
      return false;
  }
}

void starBurst(eng::Node* parent, const char* texture, int count, const eng::Vec2& at, int z) {
  // The last value grows with the count so that the burst keeps its length: 30 stars give 150, and
  // 100 stars give 500.
  const battle_fx::Burst stars{texture, count, 0.2f, 0.6f, 0.2f, 16, 4, 80, 30, static_cast<float>(count) / 0.2f};
  parent->addChild(battle_fx::burstAt(stars, at), z);
}

}  // namespace

// Handles one kill in a fixed order: missions, counters, score and picture, then gold. The score
// is worked out locally and reaches the total only through scorePlus.
void HelloWorld::DieMonsterSelfCCNpcNotification(const eng::Payload& payload) {
  // The poster may be gone once this returns: everything comes from this copy.
  DieMonsterInfo kill{};
  // Both tests must pass before the payload is read as a kill record; otherwise nothing is
  // counted.
  if (payload.kind != eng::Payload::Kind::Record || !payload.record) {
    eng::log("HelloWorld::DieMonsterSelfCCNpcNotification: no kill record");
    return;
  }
  kill = *payload.as<DieMonsterInfo>();
  int s = kill.score;
  GameApp& app = *GameApp::shared();

  if (app.m_bStageMode) countKillForMissions(kill);
  if (m_bGuideMissionOn && !m_bGuideMissionCleared && m_nGuideMission == 1 && kill.type == MonsterKind::SwatCar) {
    m_nGuideMissionProgress += 1;
    // runMissionClear sets m_bGuideMissionCleared, which closes the outer test, so later kills
    // neither count nor clear again.
    if (m_nGuideMissionProgress == m_nGuideMissionTarget) runMissionClear(1);
  }
  // While a thief lives, kills add no score here; the pictures fly to him instead. The answer is
  // taken once so that both branches below agree.
  const bool thief = liveThief() != nullptr;
  m_nLastKillX = kill.x;
  m_nLastKillY = kill.y;
  if (kill.type != MonsterKind::BogupBox) m_nKillCount += 1;
  const bool head = kill.headshot == 1;
  // A headshot adds a tenth, rounded down: 105 becomes 115.
  if (head) s = s + s * 10 / 100;

  if (kill.bonus != 0) {
    // A headshot with a bonus gets the tenth before and after the multiplication: 100 becomes 110,
    // times 2 is 220, plus 22 is 242. This branch leaves m_nHeadshotCount as it is.
    s = s * kill.bonus;
    if (head) s = s + s * 10 / 100;
    showKillPicture(kill, s, true);
    if (!thief) {
      if (m_pBgSprite) starBurst(m_pBgSprite, "p_star.png", 30, eng::Vec2(kill.x - 25.0f, kill.y - 25.0f), 30);
      scorePlus(s);
    }
  } else {
    if (head) m_nHeadshotCount += 1;
    // A plain kill worth 0 shows no picture, while a headshot shows one at any score.
    if (head || s > 0) showKillPicture(kill, s, false);
    if (!thief) scorePlus(s);
  }
  // During the uber shot no kill gets as far as the gold step, whatever its type.
  if (!m_bUberShotOn) dropKillGold(kill);
}

void HelloWorld::countKillForMissions(const DieMonsterInfo& kill) {
  // Each slot is judged alone, so one kill can advance both missions.
  for (int slot = 0; slot < 2; ++slot) {
    StageMission& mission = m_stageMission[slot];
    const int kind = mission.m_nKind;
    // These two kinds are failed by a kill rather than advanced by it.
    if ((kind == 7 && kill.type == MonsterKind::Dona) || (kind == 11 && kill.type == MonsterKind::Ray)) {
      m_bMissionFail[slot] = true;
      continue;
    }
    if (!killCounts(kind, kill, m_nGunType)) continue;
    mission.m_nProgress += 1;
    const int goal = mission.m_nTarget, count = mission.m_nProgress;
    setLabelText(this, m_pMissionBoard, kTagBoardTarget[slot], goal);
    // The count goes on past the goal, but the board stops there: 32 of 30 shows as 30.
    setLabelText(this, m_pMissionBoard, kTagBoardProgress[slot], std::min(count, goal));
    if (count == goal && mission.m_nCleared == 0) {
      // The flag must be set before the effect, which counts the flags to choose the star picture.
      mission.m_nCleared = 1;
      stage_mission_clear_effect();
    }
  }
}

CCObjectMonster* HelloWorld::liveThief() const {
  if (!m_pBgSprite) return nullptr;
  const int lastKey = m_nKeyCounter;
  for (eng::Node* child : m_pBgSprite->getChildren()) {
    const int key = child->getTag() - kTagEnemyBase;
    // The background also holds pictures and bursts, so children whose tags lie outside the range
    // of keys handed out so far are skipped.
    if (key < 0 || key > lastKey) continue;
    auto* obj = dynamic_cast<CCObjectMonster*>(child);
    if (obj && !obj->m_bDead && obj->m_nKind == MonsterKind::Thief) return obj;
  }
  return nullptr;
}

// Shows one picture per kill. A headshot wins over a bonus, and any bonus other than 3 uses the x2
// picture. The score is drawn only when neither applies.
void HelloWorld::showKillPicture(const DieMonsterInfo& kill, int score, bool bonusPicture) {
  if (!m_pBgSprite) return;
  const bool head = kill.headshot == 1;
  eng::Node* picture = nullptr;
  if (head || bonusPicture) {
    const char* name = head              ? "playscene_ui/alphabet/headx2.png"
                       : kill.bonus == 3 ? "playscene_ui/alphabet/bonusx3.png"
                                         : "playscene_ui/alphabet/bonusx2.png";
    picture = eng::Sprite::create(name);
    picture->setPosition(kill.x + 25.0f, kill.y + 25.0f);
    if (head) {
      picture->setScale(0.5f);
      picture->runAction(eng::ScaleTo::create(0.1f, 1.0f));
    }
  } else {
    auto* digits = eng::LabelAtlas::create(std::to_string(score), "playscene_ui/alphabet/score_wh.png", 10, 14, '.');
    digits->setAnchorPoint(eng::Vec2(0, 0.5f));
    digits->setPosition(kill.x + 10.0f, static_cast<float>(kill.y));
    eng::Sprite* plus = eng::Sprite::create("playscene_ui/alphabet/score_plus_image.png");
    plus->setPosition(-5, 5);
    // As a child of the number, the plus sign moves, shrinks and goes away with it.
    digits->addChild(plus);
    picture = digits;
  }
  // Parented to the background like the enemies, so the kill position needs no conversion, and
  // neither does a later flight to the thief.
  m_pBgSprite->addChild(picture, 1101);
  picture->runAction(eng::Sequence::create(
      {eng::MoveBy::create(1.5f, eng::Vec2(0, 10)),
       eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::DieMonsterSelfCCNpcNotificationEndCallBack))}));
}

void HelloWorld::dropKillGold(const DieMonsterInfo& kill) {
  switch (kill.type) {
    case MonsterKind::BogupBox:
      // The tick drops the gold over later frames, when the kill record is gone. Its position,
      // code and count must therefore be in members before the timer starts.
      m_bAutoCollectGold = true;
      m_nSackDropCode = 888;
      m_nSackX = kill.x;
      m_nSackY = kill.y;
      m_nSackGoldDropped = 0;
      StopSoundBack();
      schedule(ENG_TIMER(HelloWorld::bogup_boxDropGoldTick), 0.08f);
      return;
    case MonsterKind::Boss1:
    case MonsterKind::Boss2:
      // The rain keeps its own position, so two bosses dying close together both pay out.
      startBossGoldRain(kill.type, kill.x, kill.y);
      return;
    default:
      if (killDropsGold(kill.type, eng::random::lrand48(), GameApp::shared()->m_nUserData[UserData::kDropModulus]))
        runGoldDrop(kill.type, kill.x, kill.y);
      return;
  }
}

// Decides from its arguments alone. A thief drops on 2 remainders out of 10. Others drop on
// remainders 0 to 14, which is 15 in 100 for modulus 100 and 15 in 50 for modulus 50; a modulus of
// 15 or less makes the drop certain. A modulus of 0 or below becomes 100, which also avoids a
// division by zero.
bool HelloWorld::killDropsGold(int type, long draw, int modulus) {
  if (type == MonsterKind::Thief) {
    const long r = draw % 10;
    return r == 8 || r == 9;
  }
  return draw % (modulus > 0 ? modulus : 100) <= 14;
}

// A kill picture ends its rise at the live thief, who steals it, or just goes.
void HelloWorld::DieMonsterSelfCCNpcNotificationEndCallBack(eng::Node* sender) {
  if (!sender) return;
  // Looked up again because 1.5 seconds have passed since the kill, and the thief may have come or
  // died meanwhile.
  CCObjectMonster* thief = liveThief();
  if (!thief) {
    sender->removeFromParent();
    return;
  }
  // The target is fixed at this moment; the picture does not follow the thief if he moves on.
  const eng::Vec2 to = thief->getPosition() + eng::Vec2(2, 0);
  sender->runAction(eng::Sequence::create(
      {eng::Spawn::create({eng::EaseOut::create(eng::MoveTo::create(1.5f, to), 3), eng::ScaleTo::create(1.5f, 0.1f)}),
       eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::DieMonsterSelfCCNpcNotificationEndCallBack_CLEAN_UP))}));
}

void HelloWorld::DieMonsterSelfCCNpcNotificationEndCallBack_CLEAN_UP(eng::Node* sender) {
  if (sender) sender->removeFromParent();
}

// In stage mode headshots and the best combo count one point each: 5000 with 12 headshots and a
// combo of 30 shows 5042. Totals below 1 show as 0.
int HelloWorld::shownScore() const {
  int total = m_nKillScore;
  if (GameApp::shared()->m_bStageMode) total += m_nHeadshotCount + m_nBestCombo;
  return total < 1 ? 0 : total;
}

// Adds the points first, then refreshes the gauge and label from the new total. During the uber
// shot only 30 percent counts, so 110 becomes 33.
void HelloWorld::scorePlus(int points) {
  if (m_bUberShotOn) points = points * 30 / 100;
  m_nKillScore += points;
  const int total = shownScore();
  if (GameApp::shared()->m_bStageMode) moveStageGauge(total);
  auto* label = eng::childAs<eng::LabelAtlas>(this, kTagScoreLabel);
  // Without the label the score and gauge have still been updated; only the display is skipped.
  if (!label) return;
  label->setString(change3PointComa(total));
  label->setAnchorPoint(eng::Vec2(0, 0.5f));
  // The pop below multiplies the current scale by 1.5, so a label caught halfway through an
  // earlier pop must start again from 1.
  label->setScale(1.0f);
  if (!m_bWarpMode) label->setVisible(true);
  label->runAction(eng::Sequence::create(
      {eng::FadeIn::create(0), eng::ScaleBy::create(0, 1.5f), eng::ScaleTo::create(0.05f, 1.0f)}));
}

void HelloWorld::moveStageGauge(int total) {
  GameApp& app = *GameApp::shared();
  const ST_STAR_INFO* star =
      app.GetStageStarInfo(app.m_nStageSel[StageSel::kShownWorld], app.m_nStageSel[StageSel::kCode] % 10);
  // Without a top threshold there is nothing to fill towards.
  if (!star || star->nStarScore[5] <= 0) return;
  // The wider type keeps total * 100 from overflowing an int, which would happen above about 21
  // million. The division drops the fraction: 9999 of 10000 gives 99.
  const float p = static_cast<float>(static_cast<long long>(total) * 100 / star->nStarScore[5]);
  eng::Sprite* light = eng::Sprite::create("playscene_ui/combo_g/playuicombo3_stage_light.png");
  light->setPosition(m_visibleOrigin.x + m_visibleSize.width / 2 - 89, m_visibleOrigin.y + m_visibleSize.height - 18);
  addChild(light, 4);
  light->runAction(eng::Sequence::create({eng::RotateBy::create(1.0f, 720), eng::RemoveSelf::create()}));
  // The spinning light above appears for each score step, even after the gauge is full; the bar
  // and the celebration stop here.
  if (m_bStageGaugeFull) return;
  if (m_pUberGauge) m_pUberGauge->setPercentage(p);
  // As p is a whole number, passing this line means at least 100, so the top threshold has really
  // been reached.
  if (p <= 99) return;
  // Set before the celebration so that it comes once. MissionClear_Sound_EndBack sets the same
  // flag, which also holds the gauge still.
  m_bStageGaugeFull = true;
  if (m_pUberGaugeFront) m_pUberGaugeFront->removeFromParent();
  m_pUberGaugeFront = eng::Sprite::create("playscene_ui/combo_g/playuicombo1_1_stage.png");
  const eng::Size s = m_pUberGaugeFront->getContentSize();
  m_pUberGaugeFront->setPosition(m_visibleOrigin.x + s.width / 2 + 48,
                                 m_visibleOrigin.y + m_visibleSize.height - 2 - s.height / 2);
  addChild(m_pUberGaugeFront, 3);
  showTopScore();
}

void HelloWorld::showTopScore() {
  const eng::Vec2 centre = m_visibleOrigin + eng::Vec2(m_visibleSize.width / 2, m_visibleSize.height / 2);
  showWowBanner(this, centre, eng::RemoveSelf::create());
  PlaySoundEffect("ui/EFF_UI_MyScore_Break");
  starBurst(this, "playscene_ui/stage_result/effect_star.png", 100, centre + eng::Vec2(-88, 100), 20);
  PlaySoundEffect("ui/EFF_UI_Challenge_WIN");
}
