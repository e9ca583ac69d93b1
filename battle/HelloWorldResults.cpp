// The end of a play: the stage and endless result screens, the score post (4/0, 4/3)
// and its answer, the count-up, stars, medal and item rewards and the result buttons.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "battle/BattleParticles.h"
#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Popup.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "enemies/CCObjectMonster.h"
#include "engine/Audio.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/NetGlobals.h"

namespace {

// Lifts the high-score popup over the result nodes at z 20 to 22, yet keeps it under the reward
// popup, which uses 500000000.
constexpr int kHighScoreZ = 2000000;
// Row of the text table that holds the play-time format; playTimeText checks it before use.
constexpr int kTextPlayTime = 40;

// Saturates instead of wrapping: 3000000000 becomes INT_MAX, not a negative score.
int clampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

eng::Label* arial(const std::string& text, float size, eng::Color3B colour) {
  auto* l = eng::Label::create(text, "Arial", size);
  l->setColor(colour);
  return l;
}

// With no game socket the packet is dropped and the caller is not told, so a request that needs an
// answer also has to be registered with CRequestTracker.
void sendToGame(CPacket& p) {
  if (g_pGameSock) g_pGameSock->OnSendMsg(&p);
}

// Sends 3/0 with the list number: onNewHttpRequestCompleted asks for 1 after a stage and 0 after
// an endless play.
void requestWeekly(uint8_t list) {
  CPacket p;
  p.Create(3);
  p.SPacket<uint8_t>(0);
  p.SPacket<uint8_t>(list);
  sendToGame(p);
}

// The table's text only when it takes exactly two integers; any other text is shown as it stands.
std::string playTimeText(const char* format, int minutes, int seconds) {
  if (!format) return {};
  int ints = 0;
  // Counts the integer conversions. "%02d:%02d" holds two, so 3 minutes and 7 seconds give
  // "03:07".
  for (const char* c = format; *c; ++c) {
    if (*c != '%') continue;
    ++c;
    // A doubled percent sign prints one character and takes no argument, so it is not counted.
    if (*c == '%') continue;
    while (*c == '0' || (*c >= '1' && *c <= '9')) ++c;
    // Any other conversion, "%s" for example, would make snprintf read an int as something else.
    // Returning here also covers a lone percent sign at the end, where c already stands on the
    // terminator and the loop's ++c would step past it.
    if (*c != 'd') return format;
    ++ints;
  }
  if (ints != 2) return format;
  char out[1024];
  // Cuts a longer text at 1023 characters and still terminates it.
  std::snprintf(out, sizeof out, format, minutes, seconds);
  return out;
}

}  // namespace

// The emitter is returned without being added to the layer, so a caller can retune it first, as
// the medal effect does. At 500 particles a second for 0.08 seconds it gives off about 40, then
// removes itself when finished.
eng::ParticleEmitter* HelloWorld::rewardBurst(const char* texture, eng::Vec2 at) {
  auto* p = battle_fx::emitterAt(texture, 100, at);
  p->emissionRate = 500;
  p->duration = 0.08f;
  p->angle = 90;
  p->angleVar = 42;
  p->speed = 600;
  p->speedVar = 300;
  p->gravity = eng::Vec2(0, -2700);
  p->life = 0.2f;
  p->lifeVar = 1.1f;
  p->startSize = 40;
  p->startSizeVar = 40;
  p->endSize = 2;
  p->startColor = {0, 0.08f, 0.27f, 1};
  p->endColor = {0.97f, 0.94f, 0.05f, 1};
  p->additive = true;
  p->posVar = eng::Vec2(10, 0);
  p->autoRemoveOnFinish = true;
  return p;
}

// --- score rules ---

int HelloWorld::stageScore(int points, int headshots, int bestCombo) {
  // Each headshot and each combo step is worth one point, and negative points count as 0: 1200
  // points, 15 headshots and a combo of 30 give 1245. The sum is 64-bit until the clamp.
  return clampToInt(int64_t{std::max(points, 0)} + headshots + bestCombo);
}

int HelloWorld::endlessScore(int seconds, int wave, int bestCombo, int points, bool missionCleared) {
  // For 300 seconds, wave 12, a combo of 40 and 2500 points: 3600 + 4000 + 2500 = 10100. A cleared
  // mission adds a tenth, 1010, for 11110.
  int64_t total = int64_t{seconds} * wave + int64_t{bestCombo} * 100 + std::max(points, 0);
  if (missionCleared) total += total / 10;
  // A play that earned nothing still scores 1; buildResultScreen applies the same floor to a
  // stage.
  if (total == 0) total = 1;
  return clampToInt(total);
}

int HelloWorld::countUpValue(int finalScore, int percent) {
  // Multiplying in 64 bits matters from about 21 million points on, where score times 100 no
  // longer fits an int. The division rounds down: 33 percent of 11110 is 3666.
  return clampToInt(int64_t{finalScore} * percent / 100);
}

int HelloWorld::starsFor(const ST_STAR_INFO* record, int score) {
  if (!record) return 0;
  int stars = 0;
  // Searches from six stars down and stops at the first threshold the score reaches. With
  // thresholds 100, 200, 300, 400, 500 and 600, a score of 350 gives 3.
  for (int k = 6; k >= 1 && !stars; --k)
    if (record->nStarScore[k - 1] <= score) stars = k;
  // A score under the first threshold earns nothing, even if a higher entry in the row is lower
  // than it. With 100 followed by zeros, a score of 50 matches six stars above and is brought back
  // to 0 here.
  return score < record->nStarScore[0] ? 0 : stars;
}

void HelloWorld::writeScorePost(CPacket& packet, bool stageMode, int first, int score, int gold) {
  // The value goes out as one byte, and a plain cast would wrap: 300 would arrive as 44.
  if (first < 0 || first > 255) {
    eng::log("HelloWorld: score post %s %d clamped", stageMode ? "stage" : "wave", first);
    first = std::clamp(first, 0, 255);
  }
  // Gold has 16 signed bits in the packet; an unclamped 40000 would go out as -25536.
  if (gold < 0 || gold > INT16_MAX) {
    eng::log("HelloWorld: score post gold %d clamped", gold);
    gold = std::clamp(gold, 0, static_cast<int>(INT16_MAX));
  }
  // The order and widths are the wire format: sub id, stage code or wave, 32-bit score, 16-bit
  // gold. Reordering the calls or changing a type shifts all that follows.
  packet.Create(4);
  packet.SPacket<uint8_t>(stageMode ? kScorePostStage : kScorePostEndless);
  packet.SPacket<uint8_t>(static_cast<uint8_t>(first));
  packet.SPacket<int32_t>(score);
  packet.SPacket<int16_t>(static_cast<int16_t>(gold));
}

// --- the post ---

void HelloWorld::runServerPostScore() {
  GameApp& app = *GameApp::shared();
  const bool stage = app.m_bStageMode;
  const bool bothCleared = m_stageMission[0].m_nCleared && m_stageMission[1].m_nCleared;
  // A weapon test is a free trial: it never reaches the records.
  if ((stage && !bothCleared) || app.m_bWeaponTest) {
    // No answer will come on this path, so the result is marked ready at once; otherwise
    // runLastTick would poll without end.
    markResultReady();
    // Due when the play count is a multiple of five. buildResultScreen has already counted the
    // current play, so the fifth one gives 5 % 5 == 0.
    if (app.m_nUserData[UserData::kReviewed] == 0 && app.m_nUserData[UserData::kPlaysSinceOffer] % 5 == 0)
      showReviewPopup();
    return;
  }
  // Kept for applyStageRecord, which compares it with the saved best once the answer arrives.
  m_nPostScore = m_nFinalScore.get();
  int score = 0;
  int first = 0;
  if (stage) {
    score = stageScore(m_nKillScore, m_nHeadshotCount, m_nBestCombo);
    first = app.m_nStageSel[StageSel::kCode];
  } else {
    score = endlessScore(m_nPlaySeconds, m_nWave, m_nBestCombo, m_nKillScore, m_bGuideMissionCleared);
    first = m_nWave;
  }
  CPacket p;
  writeScorePost(p, stage, first, score, m_nPlayGold);
  sendToGame(p);
  m_bScorePostSent = true;
  m_bScoreAnswered = false;
  // Registers the wait for the answer under this layer's tag. If it times out, onRequestFailed
  // releases the result menu, so the player is not left on a disabled screen.
  CRequestTracker::shared().expect(4, stage ? kScorePostStage : kScorePostEndless, kTagBattleLayer, kScoreAnswerWait);
}

// Runs once: it unschedules itself before posting, so the score is not sent again a second later.
void HelloWorld::runServerPostScoreTick(float) {
  unschedule(ENG_TIMER(HelloWorld::runServerPostScoreTick));
  runServerPostScore();
}

// Takes failures of message 4 and sorts them by sub id into score post, item purchase and review
// reward. A score failure counts only while m_bScoreAnswered is false, so one that follows an
// answer or an earlier failure does nothing.
void HelloWorld::onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) {
  if (id != 4) return;
  eng::log("HelloWorld: request 4/%d failed (%s)", sub, requestFailureName(why));
  if (sub == kScorePostEndless || sub == kScorePostStage) {
    if (!m_bScoreAnswered)
      releaseResultAfterFailure(why == RequestFailure::kTimeout ? "no score answer" : requestFailureName(why));
  } else if (sub == kItemPurchase) {
    purchaseFailed();
  } else if (sub == kReviewReward) {
    reviewFailed();
  }
}

// Ends the wait without a usable answer. Raising m_bScoreAnswered makes onRequestFailed ignore
// later failures of the same post, and the tracker entry is cancelled because a refusal gets here
// while the wait may still be registered.
void HelloWorld::releaseResultAfterFailure(const char* why) {
  eng::log("HelloWorld: %s; the result menu is released", why);
  m_bScoreAnswered = true;
  CRequestTracker::shared().cancel(4, GameApp::shared()->m_bStageMode ? kScorePostStage : kScorePostEndless);
  setResultMenuEnabled(true);
  if (auto* icon = getChildByTag(kLoadingIconTag)) icon->setVisible(false);
  showServerErrorPopup();
}

void HelloWorld::showServerErrorPopup() {
  if (getChildByTag(popup_ids::kServerError.frameTag)) return;  // two requests failing at once show one popup
  const char* text = GameApp::shared()->GetTextData(kTextServerError);
  showAlertPopup(this, text ? text : "", this, ENG_MENU(HelloWorld::ResultAlertOkCallback), popup_ids::kServerError,
                 true);
}

void HelloWorld::ResultAlertOkCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  removePopup(this, popup_ids::kServerError);
}

// Opens the gate that runLastTick polls. It is also called when nothing was posted, so
// m_bScorePosted does not prove that a packet went out; m_bScorePostSent tells that.
void HelloWorld::markResultReady() {
  m_bResultReady = true;
  m_bScorePosted = true;
}

// Works whether the tagged node is itself a menu or a plain node holding menus, but looks no
// deeper than its direct children. Without the node it does nothing.
void HelloWorld::setResultMenuEnabled(bool on) {
  eng::Node* node = getChildByTag(kTagResultMenu);
  if (!node) return;
  if (auto* menu = dynamic_cast<eng::Menu*>(node)) menu->setEnabled(on);
  for (eng::Node* child : node->getChildren())
    if (auto* menu = dynamic_cast<eng::Menu*>(child)) menu->setEnabled(on);
}

// --- the answer ---

bool HelloWorld::isRunningBattleLayer() const {
  const eng::Scene* running = eng::Director::shared().getRunningScene();
  // Compares the pointer, not just the tag, so a newer battle layer under the same tag is not
  // taken for this one.
  return running && running->getChildByTag(kTagBattleLayer) == this;
}

void HelloWorld::onNewHttpRequestCompleted(const ScoreAnswer& answer) {
  GameApp& app = *GameApp::shared();
  // Checked before anything is written, so a late answer changes neither the gold nor the stage
  // records.
  if (!isRunningBattleLayer()) {
    eng::log("HelloWorld: score answer for a layer that is not the running battle dropped");
    return;
  }
  if (app.m_bStageMode) {
    // Cleared before applyStageRecord, which can raise the medal and item flags itself; clearing
    // them later would lose those rewards.
    m_nRewardItemType = 0;
    m_bRewardMedal = false;
    m_bRewardItem = false;
    m_bMedalGiven = false;
    // A refusal leaves gold, records and rewards untouched and just frees the menu.
    if (answer.ok == 0) {
      eng::log("ERROR 4 - 0 FAIL");
      releaseResultAfterFailure("the score post was refused");
      return;
    }
    const uint8_t itemType = answer.itemType, itemCount = answer.itemCount;
    m_bScoreAnswered = true;
    markResultReady();
    // The answer carries the whole balance, so it replaces the stored gold instead of being added
    // to it.
    app.m_nUserData[UserData::kGold] = answer.gold;
    requestWeekly(1);
    applyStageRecord();
    if (answer.medalFlag == 1) {
      m_bMedalGiven = true;
      m_bRewardMedal = true;
      app.m_nUserData[UserData::kMedals] = answer.medals;
    }
    if (answer.itemFlag == 1) {
      // The count is applied to the application's items later; refuse what no play can give.
      if (UserData::stockEntry(itemType) < 0 || itemCount < 1) {
        eng::log("HelloWorld: item reward type %d count %d refused", itemType, itemCount);
      } else {
        m_bRewardItem = true;
        m_nRewardItemType = itemType;
        m_nRewardItemCount = itemCount;
      }
    }
    // The medal goes first. If an item is due as well, m_bRewardItem stays set and
    // stage_add_medalEndCallBack starts the item popup afterwards. A failed stage shows neither
    // and goes on to the review offer.
    if (!m_bStageFailed && m_bRewardMedal) {
      stage_add_medal();
    } else if (!m_bStageFailed && m_bRewardItem) {
      m_bRewardItem = false;
      setResultMenuEnabled(false);
      stage_add_item();
    } else {
      reviewOffer(true);
    }
    return;
  }
  m_bScoreAnswered = true;
  if (auto* icon = getChildByTag(kLoadingIconTag)) icon->setVisible(false);
  app.m_nUserData[UserData::kGold] = answer.gold;
  requestWeekly(0);
  // An endless play has no stage record or medal to settle, so what remains is either the gift or
  // the review offer.
  if (answer.gift == 1)
    giftPopup();
  else
    reviewOffer(false);
}

// Shows the review popup when it is due by the same multiple-of-five rule as in
// runServerPostScore; otherwise both modes end with the result menu enabled.
void HelloWorld::reviewOffer(bool stageMode) {
  GameApp& app = *GameApp::shared();
  if (app.m_nUserData[UserData::kReviewed] == 0 && app.m_nUserData[UserData::kPlaysSinceOffer] % 5 == 0)
    showReviewPopup();
  else if (stageMode)
    stage_end_finsh_scene();
  else
    setResultMenuEnabled(true);
}

void HelloWorld::applyStageRecord() {
  GameApp& app = *GameApp::shared();
  const int w = app.m_nStageSel[StageSel::kShownWorld];
  // Records change only for a stage that was not failed, with both missions cleared, in worlds 1
  // to 7. The range check also protects the index w - 1 below.
  if (m_bStageFailed || !(m_stageMission[0].m_nCleared && m_stageMission[1].m_nCleared) || w < 1 || w > 7) return;
  std::vector<ST_STAGE_INFO>& list = app.m_vtStage[w - 1];
  const int n = static_cast<int>(list.size());
  // Keeps the stage digit of the selection: 23 gives stage 3.
  const int s = app.m_nStageSel[StageSel::worldStage(w)] % 10;
  // Takes the world counted from 1 and the row counted from 0; a row missing from the table gives
  // 0.
  auto starValue = [&app](int world, int index) {
    const auto& stars = app.m_vtStarInfo[world - 1];
    return index >= 0 && static_cast<size_t>(index) < stars.size() ? int{stars[index].nStageValue} : 0;
  };
  auto opened = [](int stage, int value) { return ST_STAGE_INFO{0, 1, 0, stage, 0, 1, 1000, value, 0, 10000}; };
  // Stage s sits at index s - 1. Stars and score are compared separately and only ever rise, so a
  // replay with fewer stars but a better score keeps the old stars and takes the new score.
  if (s >= 1 && s <= n) {
    ST_STAGE_INFO& e = list[s - 1];
    if (e.nStar < m_nStars) {
      // Reaching six stars for the first time earns the item reward.
      if (m_nStars == 6 && e.nStar != 6) m_bRewardItem = true;
      e.nStar = m_nStars;
    }
    if (e.nScore < m_nPostScore) {
      // A stored score of 0 means the stage had no result yet, so the first one earns the medal.
      if (e.nScore == 0) m_bRewardMedal = true;
      e.nScore = m_nPostScore;
    }
    app.GameSaveStageData();
  }
  // Nine rows mean the world is fully open. As w counts from 1, m_vtStage[w] is the next world:
  // for w = 2 it is world 3. The limit of 6 keeps that index within the seven worlds, and the
  // empty check prevents opening it twice.
  if (w <= 6 && n == 9 && app.m_vtStage[w].empty()) {
    app.m_vtStage[w].push_back(opened(0, starValue(w + 1, 0)));
    // Clearing the last open stage opens the next one. With four rows and stage 4 cleared, stage 5
    // is appended, and starValue gets index 4, its row counted from 0. Replaying an earlier stage
    // fails s == n and adds nothing.
    app.GameSaveStageData();
  } else if (s == n && s < 9 && w != 7) {
    list.push_back(opened(s + 1, starValue(w, s)));
    app.GameSaveStageData();
  }
}

// --- the ends of a stage play ---

void HelloWorld::endStage() {
  dropUnusedPictures();
  m_bRivalRewardPending = false;
  if (m_pBarricade) m_pBarricade->setVisible(true);
  // Has to run before the result screen is built, because it fixes m_nPlaySeconds, which the
  // screen then shows.
  haltPlay();
  endStage3();
}

// Both ends of a play stop it the same way: timers off but the server poll, the
// field and its enemies still, the HUD and the music off.
void HelloWorld::haltPlay() {
  m_bHalted = true;
  m_bSpawnOn = false;
  // This removes the network poll too, so recv is scheduled again right after it; without that,
  // the poll would not run while the result screen waits for its answer.
  unscheduleAllSelectors();
  eng::log("unschedule(schedule_selector( HelloWorld ::runTick));");
  schedule(ENG_TIMER(HelloWorld::recv), 0.1f);
  // Drops the fraction: 95.9 seconds count as 95, in the shown time and in the endless score.
  m_nPlaySeconds = static_cast<int>(m_fPlayTime);
  stopAllActions();
  if (m_pBgSprite) m_pBgSprite->stopAllActions();
  // Keys run up to and including m_nKeyCounter; those with no live enemy give null and are
  // skipped.
  for (int key = 0; key <= m_nKeyCounter; ++key)
    if (auto* obj = CCObjectMonster::findLive<CCObjectMonster>(m_pBgSprite, key)) obj->pauseZombie();
  disableAllUISystem();
  StopSoundBack();
}

// Reached as a callback with the node that finished. The node is removed only if it still hangs on
// the background, and the result screen then follows without another haltPlay.
void HelloWorld::endStage2(eng::Node* sender) {
  if (sender && m_pBgSprite && sender->getParent() == m_pBgSprite) m_pBgSprite->removeChild(sender, true);
  endStage3();
}

void HelloWorld::endStage3() { buildResultScreen(true); }

void HelloWorld::buildResultScreen(bool stage) {
  GameApp& app = *GameApp::shared();
  const float cx = m_visibleOrigin.x + m_visibleSize.width / 2;
  const float cy = m_visibleOrigin.y + m_visibleSize.height / 2;
  PlaySoundBack("game_result_bg", true);
  // endStage2 gets here without calling haltPlay itself, so the enemies are paused here as well.
  for (int key = 0; key <= m_nKeyCounter; ++key)
    if (auto* obj = CCObjectMonster::findLive<CCObjectMonster>(m_pBgSprite, key)) obj->pauseZombie();
  auto put = [this](eng::Node* n, float x, float y, int z, int tag = -1) {
    n->setPosition(x, y);
    addChild(n, z, tag);
    return n;
  };
  put(eng::Sprite::create("black_bg.png"), 240, 160, 20);
  auto* frame = eng::Sprite::create(stage ? "playscene_ui/stage_result/stage_result_frame.png"
                                          : "playscene_ui/new_result/reseult.png");
  put(frame, 240, 160, 20);
  const bool bothCleared = m_stageMission[0].m_nCleared && m_stageMission[1].m_nCleared;

  if (stage) {
    auto* light = eng::Sprite::create("playscene_ui/stage_result/city/number_light1.png");
    put(light, cx + 111, cy + 30, 20);
    // The light flickers for a stage that was passed and stays still for a failed one.
    if (!m_bStageFailed) {
      auto* anim = eng::Animation::create();
      anim->addSpriteFrameWithFile("playscene_ui/stage_result/city/number_light1.png");
      anim->addSpriteFrameWithFile("playscene_ui/stage_result/city/number_light2.png");
      anim->setDelayPerUnit(0.15f);
      light->runAction(eng::RepeatForever::create(eng::Animate::create(anim)));
    }
    put(eng::Sprite::create("playscene_ui/stage_result/city/" +
                            std::to_string(int{app.m_nStageSel[StageSel::kShownWorld]}) + ".png"),
        cx + 111, cy + 70, 20);
    put(eng::Sprite::create("playscene_ui/stage_result/day/" +
                            std::to_string(int{app.m_nStageSel[StageSel::kBattleStage]}) + ".png"),
        cx + 111, cy + 44, 20);
  }

  // Counts plays until a review is recorded. It must come before runServerPostScore and the
  // answer, which test this count for the offer.
  if (app.m_nUserData[UserData::kReviewed] < 1) {
    app.m_nUserData[UserData::kPlaysSinceOffer] += 1;
    app.GameSaveData();
  }
  // A stage without both missions cleared pays no gold. Zeroing it ahead of the label makes the
  // screen show 0.
  if (stage && !bothCleared) m_nPlayGold = 0;
  const eng::Color3B goldColour{245, 201, 22}, white{255, 255, 255};
  // Anchored at the right edge, so x is where the text ends and longer numbers grow to the left.
  auto label = [&](const std::string& text, float size, eng::Color3B colour, float x, float dy, int tag) {
    auto* l = arial(text, size, colour);
    l->setAnchorPoint(eng::Vec2(1, 0.5f));
    put(l, x, cy + 15 - l->getContentSize().height / 2 + dy, 21, tag);
    return l;
  };
  label(changeReal3PointComa(m_nPlayGold), 12, goldColour, cx - 8, -67, 1455);
  const int secs = m_nPlaySeconds;
  // Whole hours are dropped: 3725 seconds show as 2 minutes and 5 seconds.
  label(playTimeText(app.GetTextData(kTextPlayTime), secs / 60 % 60, secs % 60), 10, white, cx - 10, 0, 1456);
  label(changeReal3PointComa(m_nKillCount), 10, white, cx - 12, -20.5f, 1457);

  auto* best = eng::LabelAtlas::create("000000000", "ranking_scene_ui/ranking_number_2.png", 10, 14, '.');
  best->setAnchorPoint(eng::Vec2(1, 0.5f));
  std::string bestText;
  if (stage) {
    bestText = change3PointComa(app.GetStageScore());
  } else {
    for (const RANKER_DATA& r : g_vtRanker[0])
      if (std::string(r.name) == g_pFaceName && std::string(r.url) == g_pFaceUrl) {
        bestText = change3PointComa(r.score);
        break;
      }
  }
  best->setString(bestText);
  best->setPosition(cx - 11, cy + 15 - best->getContentSize().height / 2 - 110);
  // Belongs to the frame, not the layer, so a lookup by kTagBestDigits has to start from the
  // frame.
  frame->addChild(best, 21, kTagBestDigits);

  while (getChildByTag(kLoadingIconTag)) removeChildByTag(kLoadingIconTag, true);
  if (!stage) m_pLoadingIcon = showLoadingIcon(this, 22);

  m_nFinalScore = stage ? std::max(stageScore(m_nKillScore, m_nHeadshotCount, m_nBestCombo), 1)
                        : endlessScore(m_nPlaySeconds, m_nWave, m_nBestCombo, m_nKillScore, m_bGuideMissionCleared);
  auto* score = eng::LabelAtlas::create("0", "playscene_ui/new_result/score_number0.png", 17, 27, '.');
  score->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  put(score, cx - 97, cy + 15 - score->getContentSize().height / 2 + 45, 21, kTagScoreDigits);

  // The whole count-up and posting state is reset before runServerPostScore is called further
  // down. That call may mark the result ready at once, and a later reset would undo it.
  m_nCountPercent = 1;
  m_nCountValue = 0;
  m_bResultReady = false;
  m_bScorePosted = false;
  m_bNewHighScore = false;
  m_bScorePostSent = false;
  m_bScoreAnswered = false;
  // Preselects the first shop item, whose name the endless screen looks up below.
  m_nResultItem = 1;
  showReseultShopMenu();
  // The menu stays disabled until an answer, a failure or the end of the count-up enables it.
  setResultMenuEnabled(false);

  auto balance = [&](int value, eng::Color3B colour, float x, int tag) {
    auto* l = arial(changeReal3PointComa(value), 10, colour);
    l->setAnchorPoint(eng::Vec2(0, 0.5f));
    put(l, x, cy + 113, 21, tag);
  };
  balance(app.m_nUserData[UserData::kGold], goldColour, cx + 46, kTagGoldBalance);
  balance(app.m_nUserData[UserData::kMedals], eng::Color3B{0, 191, 255}, cx + 136, kTagMedalBalance);

  // The endless screen offers items 1 to 3. Prices get tags 2461 to 2463 and counts 2471 to 2473,
  // so index i gives item i + 1 and both of its labels.
  if (!stage) {
    const float priceX[3] = {cx + 69, cx + 121, cx + 175};
    const float countX[3] = {cx + 47, cx + 101, cx + 152.5f};
    for (int i = 0; i < 3; ++i) {
      const ST_ITEM_INFO* info = app.GetItemInfo(i + 1);
      auto* price = arial(info ? changeReal3PointComa(info->nPrice) : "0", 10, goldColour);
      price->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
      put(price, priceX[i], cy + 7, 21, 2461 + i);
      const int have = app.m_nUserData[UserData::kItem1Count + i];
      auto* count = eng::LabelAtlas::create("000000000", "shop/shop_number.png", 10, 14, '.');
      count->setString(have == 0 ? "000000000" : std::to_string(have));
      count->setAnchorPoint(eng::Vec2(0, 0.5f));
      // A count of 0 hides the label instead of showing a zero.
      count->setVisible(have != 0);
      put(count, countX[i], cy + 42, 21, 2471 + i);
    }
    const ST_ITEM_INFO* chosen = app.GetItemInfo(m_nResultItem);
    auto* name = arial(chosen ? chosen->szName : "", 10, eng::Color3B{247, 237, 212});
    name->setAnchorPoint(eng::Vec2(0, 0.5f));
    put(name, cx + 31, cy - 20, 21, kTagItemName);
  }
  if (!getChildByTag(kTagTicketLabel)) {
    auto* ticket = eng::LabelAtlas::create("000000000", "shop/shop_number.png", 10, 14, '.');
    ticket->setString(std::to_string(int{app.m_nTicket}));
    ticket->setAnchorPoint(eng::Vec2(0, 0.5f));
    ticket->setVisible(false);
    put(ticket, cx + 58, cy - 94, 21, kTagTicketLabel);
  }

  // The handle is kept so that totalScoreTick1 can stop this sound before starting the next.
  m_nCountSound = PlaySoundEffect("ui/EFF_UI_Score_Count");
  if (stage) {
    m_nStars = m_bStageFailed ? 0
                              : starsFor(app.GetStageStarInfo(app.m_nStageSel[StageSel::kShownWorld],
                                                              app.m_nStageSel[StageSel::kCode] % 10),
                                         m_nFinalScore);
    // With stars to show, the post waits for them: three stars take 3 × 0.55 seconds plus 1 more,
    // about 2.65 seconds. Without any, the score step runs at once.
    if (m_nStars > 0) {
      m_nStarsShown = 0;
      schedule(ENG_TIMER(HelloWorld::ShowStarTick), 0.55f);
    } else {
      put(eng::Sprite::create("playscene_ui/stage_result/result_star/star_0.png"), cx + 111, cy + 3, 20, kTagResultStars);
      runServerPostScore();
    }
  }
  schedule(ENG_TIMER(HelloWorld::totalScoreTick1), 0.017f);
  // An endless play has no stars to wait for, so its score goes out while the digits are still
  // counting.
  if (!stage) runServerPostScore();
}

// --- count-up, stars, waiting for the answer ---

void HelloWorld::ShowStarTick(float) {
  const float cx = m_visibleOrigin.x + m_visibleSize.width / 2;
  const float cy = m_visibleOrigin.y + m_visibleSize.height / 2;
  m_nStarsShown += 1;
  PlaySoundEffect("ui/EFF_UI_Challenge_WIN");
  while (getChildByTag(kTagResultStars)) removeChildByTag(kTagResultStars, true);
  // One picture shows all the stars reached so far, so the previous one is removed instead of a
  // new star being placed beside it.
  auto* stars = eng::Sprite::create("playscene_ui/stage_result/result_star/star_" +
                                    std::to_string(int{m_nStarsShown}) + ".png");
  stars->setPosition(cx + 111, cy + 3);
  addChild(stars, 20, kTagResultStars);
  static const int burstX[6] = {52, 70, 100, 118, 150, 168};
  const int shown = m_nStarsShown;
  // The table has six offsets, one per star; a count outside 1 to 6 puts the burst at the origin
  // rather than reading past the array.
  const eng::Vec2 at = shown >= 1 && shown <= 6 ? eng::Vec2(cx + burstX[shown - 1], cy) : eng::Vec2(0, 0);
  addChild(rewardBurst("playscene_ui/stage_result/effect_star.png", at), 20);
  // After the last star this timer stops and a one-second timer leads to the post.
  if (m_nStarsShown >= m_nStars) {
    unschedule(ENG_TIMER(HelloWorld::ShowStarTick));
    schedule(ENG_TIMER(HelloWorld::runServerPostScoreTick), 1.0f);
  }
}

void HelloWorld::totalScoreTick1(float) {
  const float cx = m_visibleOrigin.x + m_visibleSize.width / 2;
  const float cy = m_visibleOrigin.y + m_visibleSize.height / 2;
  auto* label = dynamic_cast<eng::LabelAtlas*>(getChildByTag(kTagScoreDigits));
  m_nCountPercent += 1;
  // The count starts at 1 and rises before it is used, so ticks show 2 to 100 percent and the next
  // one sets the exact final score. At 0.017 seconds a tick, that takes about 1.7 seconds.
  if (m_nCountPercent > 100) {
    unschedule(ENG_TIMER(HelloWorld::totalScoreTick1));
    m_nCountValue = m_nFinalScore.get();
    if (label) label->setString(change3PointComa(m_nFinalScore));
    if (m_bGuideMissionCleared) {
      auto* stamp = eng::Sprite::create("playscene_ui/new_result/mission.png");
      stamp->setPosition(cx - 39, cy + 73.5f);
      stamp->setScale(10);
      stamp->runAction(eng::ScaleTo::create(0.05f, 1));
      addChild(stamp, 21);
    }
    // From here on runLastTick polls until the result is marked ready, so the high-score step
    // needs both the finished count-up and that flag.
    schedule(ENG_TIMER(HelloWorld::runLastTick), 0.01f);
    return;
  }
  m_nCountValue = countUpValue(m_nFinalScore, m_nCountPercent);
  // Stops the previous count sound so that the ticks do not pile up on each other.
  eng::Audio::shared().stopEffect(m_nCountSound);
  m_nCountSound = PlaySoundEffect("ui/EFF_UI_Score_Count");
  if (label) label->setString(change3PointComa(m_nCountValue));
}

// Adds the mission bonus in steps of two percent, scheduling itself again after each step until it
// passes 100, and then hands over to runLastTick.
void HelloWorld::missionClearScoreTick1(float) {
  unschedule(ENG_TIMER(HelloWorld::missionClearScoreTick1));
  m_nBonusPercent += 2;
  // The final score is not written until the last step, so the bonus stays the same throughout.
  // For 5000 it is 500, and at 40 percent the label shows m_nScoreBeforeBonus plus 200.
  const int64_t bonus = int64_t{m_nFinalScore} * 10 / 100;
  const int value = clampToInt(m_nScoreBeforeBonus + int64_t{m_nBonusPercent} * bonus / 100);
  if (m_nBonusPercent > 0) {
    eng::Audio::shared().stopEffect(m_nCountSound);
    m_nCountSound = PlaySoundEffect("ui/EFF_UI_Score_Count");
  }
  auto* label = dynamic_cast<eng::LabelAtlas*>(getChildByTag(kTagScoreDigits));
  if (label) label->setString(change3PointComa(value));
  if (m_nBonusPercent > 100) {
    m_nFinalScore = value;
    if (label) label->setString(change3PointComa(value));
  }
  if (m_nBonusPercent <= 100)
    schedule(ENG_TIMER(HelloWorld::missionClearScoreTick1), 0.013f);
  else
    schedule(ENG_TIMER(HelloWorld::runLastTick), 0.01f);
}

void HelloWorld::runLastTick(float) {
  // Keeps the timer alive while the result is not ready; it is removed only once the next step can
  // run.
  if (!m_bResultReady) return;
  unschedule(ENG_TIMER(HelloWorld::runLastTick));
  showHighScoreResult();
}

void HelloWorld::showHighScoreResult() {
  setResultMenuEnabled(true);
  if (auto* icon = getChildByTag(kLoadingIconTag)) icon->setVisible(false);
  // A new high score takes precedence: its popup disables the menu again, and the rival result is
  // not scheduled on this path.
  if (m_bNewHighScore) {
    showHighScorePopup();
    return;
  }
  if (m_bShowRivalResult) schedule(ENG_TIMER(HelloWorld::runResultRival), 0.001f);
}

// The score, the play time and the kills over falling stars; the result menu waits
// under it until its close button.
void HelloWorld::showHighScorePopup() {
  GameApp& app = *GameApp::shared();
  const eng::Vec2 c = visibleCentre();
  setResultMenuEnabled(false);
  // colsePopup finds these nodes by tag, so a node added here under a tag that is not in its list
  // would stay on the screen.
  auto put = [this](eng::Node* n, eng::Vec2 at, int tag) {
    n->setPosition(at);
    addChild(n, kHighScoreZ, tag);
  };
  put(eng::Sprite::create(kPopupOverlay), eng::Vec2(240, 160), kTagHighScoreDim);
  put(eng::Sprite::create("playscene_ui/new_result/high_score/high_score_result_bg.png"), eng::Vec2(240, 160),
      kTagHighScoreFrame);
  put(starRain(), eng::Vec2(240, 320), kTagHighScoreStars);
  auto* score = eng::LabelAtlas::create("0", "playscene_ui/new_result/score_number0.png", 17, 27, '.');
  score->setString(change3PointComa(m_nFinalScore));
  score->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  put(score, c + eng::Vec2(0, 25), kTagHighScoreScore);
  const int secs = m_nPlaySeconds;
  auto* time = arial(playTimeText(app.GetTextData(kTextPlayTime), secs / 60 % 60, secs % 60), 12, {255, 255, 255});
  put(time, c + eng::Vec2(0, -5), kTagHighScoreTime);
  put(arial(changeReal3PointComa(m_nKillCount), 12, {255, 255, 255}), c + eng::Vec2(0, -25), kTagHighScoreKills);
  auto* close = eng::MenuItemImage::create("popup/close_button_normal.png", "popup/close_button_push.png", this,
                                           ENG_MENU(HelloWorld::CancelHighScorePopUpCallback));
  close->setPosition(c + eng::Vec2(0, -65));
  auto* menu = eng::Menu::create({close});
  put(menu, eng::Vec2(0, 0), kTagResultPopupMenu);
}

// Spreads the stars 240 to either side of x 240, so they fall across 0 to 480. The popup's cleanup
// removes the emitter by its tag.
eng::ParticleEmitter* HelloWorld::starRain() {
  auto* stars = battle_fx::emitterAt("p_star.png", 100, eng::Vec2(240, 320));
  stars->posVar = eng::Vec2(240, 0);
  stars->gravity = eng::Vec2(0, -300);
  stars->additive = true;
  return stars;
}

void HelloWorld::CancelHighScorePopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  colsePopup();
  // Must follow colsePopup, which removes loading icons and clears m_pLoadingIcon.
  m_pLoadingIcon = showLoadingIcon(this, kHighScoreZ);
}

// Jolts the node by two units and puts it back at (0, 0), so it suits a node whose resting
// position is the origin.
void HelloWorld::HighScore_Sound_EndBack(eng::Node* node) {
  PlaySoundEffect("weapon/shoot/EFF_Weapon_Att_Launcher");
  if (node)
    node->runAction(eng::Sequence::create(
        {eng::MoveBy::create(0.02f, eng::Vec2(2, 2)), eng::MoveTo::create(0.02f, eng::Vec2(0, 0))}));
}

// --- rewards ---

void HelloWorld::stage_add_medal() {
  const float cx = m_visibleOrigin.x + m_visibleSize.width / 2;
  const float cy = m_visibleOrigin.y + m_visibleSize.height / 2;
  auto* medal = eng::Sprite::create("playscene_ui/medal_icon.png");
  medal->setPosition(cx + 125, cy + 115);
  medal->setScale(10);
  // The medal shrinks from ten times its size in 0.2 seconds, and the callback then goes on to the
  // burst and the balance.
  medal->runAction(eng::Sequence::create(
      {eng::ScaleTo::create(0.2f, 1), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::stage_add_medalEndCallBack))}));
  addChild(medal, 21, kTagMedalIcon);
}

void HelloWorld::stage_add_medalEndCallBack(eng::Node* node) {
  // Copied before the node is removed, because the burst starts from the same spot.
  eng::Vec2 at = node ? node->getPosition() : eng::Vec2();
  if (node) node->removeFromParent(true);
  PlaySoundEffect("play/EFF_Play_Mission_Clear");
  auto* p = rewardBurst("playscene_ui/medal_icon.png", at);
  p->startSize = 20;
  p->startSizeVar = 20;
  p->lifeVar = 0.5f;
  p->endColor = {0, 0.41f, 0.65f, 1};
  addChild(p, 21);
  // The new balance was stored when the answer came in; the label catches up here, once the medal
  // has landed.
  if (auto* l = dynamic_cast<eng::Label*>(getChildByTag(kTagMedalBalance)))
    l->setString(changeReal3PointComa(GameApp::shared()->m_nUserData[UserData::kMedals]));
  // A pending item waits two seconds for the burst and keeps the menu disabled meanwhile;
  // otherwise the rewards are over.
  if (m_bRewardItem) {
    setResultMenuEnabled(false);
    schedule(ENG_TIMER(HelloWorld::stage_add_medalEndCallBackTick), 2.0f);
  } else {
    stage_end_finsh_scene();
  }
}

void HelloWorld::stage_add_medalEndCallBackTick(float) {
  unschedule(ENG_TIMER(HelloWorld::stage_add_medalEndCallBackTick));
  stage_add_item();
}

void HelloWorld::stage_add_item() {
  // Nothing to hand out, so the menu is released instead of opening an empty box. applyStageRecord
  // can raise m_bRewardItem without setting a count.
  if (m_nRewardItemCount < 1) {
    setResultMenuEnabled(true);
    return;
  }
  const eng::Vec2 c = visibleCentre();
  PlaySoundEffect("ui/EFF_UI_MyScore_Break");
  auto put = [this, c](eng::Node* n, int tag) {
    n->setPosition(c);
    addChild(n, 500000000, tag);
  };
  put(eng::Sprite::create(kPopupOverlay), kTagPopupDim);
  put(eng::Sprite::create("playscene_ui/stage_result/reward/reward_frame.png"), kTagPopupFrame);
  auto* box = eng::MenuItemImage::create("playscene_ui/stage_result/reward/box.png",
                                         "playscene_ui/stage_result/reward/box_push.png", this,
                                         ENG_MENU(HelloWorld::stage_add_medalEndButtonCallBackTick));
  box->setPosition(c);
  // The box button has a menu and tag of its own, so it can be removed when pressed while the dim
  // layer and the frame stay.
  auto* menu = eng::Menu::create({box});
  menu->setPosition(0, 0);
  addChild(menu, 500000000, kTagPopupMenu);
}

void HelloWorld::stage_add_medalEndButtonCallBackTick(eng::Ref*) {
  PlaySoundEffect("play/EFF_Play_Mission_Clear");
  // Takes the button away first, so a second press cannot open the box and grant the item again.
  removeChildByTag(kTagPopupMenu, true);
  auto* anim = eng::Animation::create();
  for (int i = 1; i <= 13; ++i)
    anim->addSpriteFrameWithFile("playscene_ui/stage_result/reward/reward_effect/box_eff-" + std::to_string(i) +
                                 ".png");
  // Thirteen pictures at 0.05 seconds each take 0.65 seconds before the item appears.
  anim->setDelayPerUnit(0.05f);
  auto* effect = eng::Sprite::create("playscene_ui/stage_result/reward/reward_effect/box_eff-1.png");
  effect->setPosition(visibleCentre());
  effect->runAction(eng::Sequence::create(
      {eng::Animate::create(anim),
       eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::stage_add_medalEndButtonCallBackTickEff))}));
  addChild(effect, 500000000, kTagPopupEffect);
}

void HelloWorld::stage_add_medalEndButtonCallBackTickEff(eng::Node*) {
  PlaySoundEffect("ui/EFF_UI_MyScore_Break");
  removeChildByTag(kTagPopupEffect, true);
  const int type = m_nRewardItemType;
  auto* item = eng::Sprite::create("playscene_ui/stage_result/reward/item_" + std::to_string(type) + ".png");
  item->setPosition(visibleCentre());
  auto* count = eng::LabelAtlas::create("00000000", "shop/shop_number.png", 10, 14, '.');
  count->setString(std::to_string(int{m_nRewardItemCount}));
  count->setAnchorPoint(eng::Vec2(0, 0.5f));
  count->setPosition(90, 60);
  item->addChild(count, 0, kTagRewardCount);
  addChild(item, 500000000, kTagPopupItem);
  const int entry = UserData::stockEntry(type);
  // The item is added to the player's stock here, when the box has opened, and not when the answer
  // arrives. The entry check keeps an unknown type from indexing outside the data.
  if (entry >= 0 && m_nRewardItemCount > 0) GameApp::shared()->m_nUserData[entry] += int{m_nRewardItemCount};
  schedule(ENG_TIMER(HelloWorld::stage_add_medalEndButtonCallBackTickEffTick), 3.0f);
}

void HelloWorld::stage_add_medalEndButtonCallBackTickEffTick(float) {
  PlaySoundEffect(kPopupButtonSound);
  unschedule(ENG_TIMER(HelloWorld::stage_add_medalEndButtonCallBackTickEffTick));
  // The button and the opening effect are already gone by now, and the count is a child of the
  // item, so these three tags clear the rest of the popup.
  for (int tag : {kTagPopupDim, kTagPopupFrame, kTagPopupItem}) removeChildByTag(tag, true);
  stage_end_finsh_scene();
}

void HelloWorld::stage_end_finsh_scene() { setResultMenuEnabled(true); }

// --- result buttons ---

void HelloWorld::leaveResult(eng::Scene* next) {
  PlaySoundEffect(kPopupButtonSound);
  StopSoundBack();
  // Cleared on leaving, so the trial flag does not carry over and keep the next play's score from
  // being posted.
  GameApp::shared()->m_bWeaponTest = false;
  PlaySoundBack("BGM_Ready_00", true);
  eng::Director::shared().replaceScene(next);
}

// The three exits differ only in the scene they open: stage selection, lobby or mailbox.
void HelloWorld::replaceStageMenuCallback(eng::Ref*) { leaveResult(road::sceneOf(road::SceneId::StageSelect)); }
void HelloWorld::replaceRankingMenuCallback(eng::Ref*) { leaveResult(road::sceneOf(road::SceneId::Lobby)); }
void HelloWorld::resultRivalOKMenuCallback(eng::Ref*) { leaveResult(road::sceneOf(road::SceneId::MailBox)); }

void HelloWorld::resultRivalColseMenuCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  colsePopup();
}

// Closes whichever result popup is up (purchase question, rival, boast, capsule, high
// score) and gives the player the result menu back.
void HelloWorld::colsePopup() {
  m_bBuyingItem = false;
  while (getChildByTag(kLoadingIconTag)) removeChildByTag(kLoadingIconTag, true);
  // The icon has just been removed from the layer, so the pointer is cleared rather than left
  // pointing at it.
  m_pLoadingIcon = nullptr;
  // The rival popup may lie underneath with its own menu disabled; it becomes usable again once
  // the popup above it is closed.
  if (auto* rival = dynamic_cast<eng::Menu*>(getChildByTag(kTagRivalMenu))) rival->setEnabled(true);
  setResultMenuEnabled(true);
  // Every node a result popup may leave on the layer.
  for (int tag : {kTagHighScoreDim, kTagHighScoreFrame, kTagHighScoreStars, kTagHighScoreTime, kTagHighScoreScore,
                  kTagHighScoreKills, kTagResultPopupMenu, kTagResultPopupText, kTagResultPopupFrame, kTagResultPopupDim})
    while (getChildByTag(tag)) removeChildByTag(tag, true);
}
