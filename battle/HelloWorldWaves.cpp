// The wave-script loader and the new-wave banner's end, which takes the next wave.
#include <algorithm>
#include <cstdio>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"

// m_nWave counts from 1, so wave 1 reads index 0. A wave below 1 or past the lists gives null,
// which callers must test. The pointer refers to a member's list, so the caller must not free it.
const std::vector<ST_WAVE_INFO>* HelloWorld::currentWaveList() const {
  const int index = m_nWave - 1;
  if (GameApp::shared()->m_bStageMode)
    return index >= 0 && index < kStageLists ? &m_vtStageWave[index] : nullptr;
  return index >= 0 && index < kEndlessLists ? &m_vtEndlessWave[index] : nullptr;
}

// The script is read only while the round's list is empty; then the counters are reset from the
// list of the current wave. A script that cannot be read returns early and leaves the counters as
// they were.
void HelloWorld::getMonsterCountData() {
  GameApp& app = *GameApp::shared();
  const bool stage = app.m_bStageMode;
  const int round = m_nScriptWave - 1;
  const bool roundInRange = round >= 0 && round < (stage ? kStageLists : kEndlessLists);
  const bool roundEmpty = roundInRange && (stage ? m_vtStageWave[round] : m_vtEndlessWave[round]).empty();
  // A script is read once per play: an empty group must not read it again and
  // append its groups a second time.
  if (roundEmpty && !m_bScriptRead) {
    char path[64];
    if (stage)
      snprintf(path, sizeof path, "data/stage/stage%d_%d.dat", static_cast<int>(app.m_nStageSel[StageSel::kBattleWorld]),
               static_cast<int>(app.m_nStageSel[StageSel::kBattleStage]));
    else
      snprintf(path, sizeof path, "data/stage/Unlimit.dat");
    std::vector<uint8_t> data;
    if (!eng::files::readAsset(path, data) || data.empty()) {
      eng::log("File Data ERROR - %s", path);
      return;
    }
    // Set only once data has arrived, so a failed read can be tried again on a later call.
    m_bScriptRead = true;
    const int groups = stage ? wave::ReadScript(data.data(), data.size(), m_vtStageWave, kStageLists, path)
                             : wave::ReadScript(data.data(), data.size(), m_vtEndlessWave, kEndlessLists, path);
    if (!stage) m_nWaveCount = groups;
  }
  m_nWaveRemoved = 0;
  m_nWaveNext = 0;
  // The wave's total is the size of the list the timeline plays.
  const std::vector<ST_WAVE_INFO>* list = currentWaveList();
  // Total and alive start equal; a null list gives 0 for both.
  m_nWaveTotal = m_nWaveAlive = list ? static_cast<int>(list->size()) : 0;
}

void HelloWorld::returnspr_New_zom_Action_EndBack(eng::Node* sender) {
  if (sender) sender->removeFromParent(true);
  GameApp& app = *GameApp::shared();
  // If both flags are 1, the jump to 11 wins. Only the flag used is cleared further down, so the
  // other still holds.
  if (!app.m_bStageMode && (m_nWarp11 == 1 || m_nWarp17 == 1)) {
    auto* label = dynamic_cast<eng::LabelAtlas*>(getChildByTag(kTagWaveLabel));
    const bool to11 = m_nWarp11 == 1;
    if (label) {
      const eng::Size gauge = m_pWaveBar ? m_pWaveBar->getContentSize() : eng::Size();
      const eng::Size plate = m_pWavePlate ? m_pWavePlate->getContentSize() : eng::Size();
      label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
      label->setScale(0.7f);
      label->setPosition(m_visibleOrigin.x + m_visibleSize.width / 2 - 20 + gauge.width / 2,
                         m_visibleOrigin.y + 13 + plate.height / 2);
    }
    const int wave = to11 ? 11 : 17;
    scorePlus(to11 ? 200000 : 400000);
    PInt& stock = app.m_nUserData[to11 ? UserData::kItem7Count : UserData::kItem8Count];
    if (stock > 0) stock -= 1;
    m_nUberRing = to11 ? 2 : 4;
    if (m_pUberGauge) m_pUberGauge->runAction(eng::ProgressTo::create(0, to11 ? 26.0f : 47.0f));
    (to11 ? m_nWarp11 : m_nWarp17) = 0;
    // The wave must change before getMonsterCountData runs below, as its totals come from m_nWave:
    // 11 selects index 10, 17 selects index 16.
    m_nWaveShown = m_nWave = m_nWaveRound = wave;
    m_nGameLevel = to11 ? 4 : 6;
    if (label) label->setString(to11 ? "11" : "17");
    m_nFirstCrate = 1;
    m_nPlayState = 2;
    m_bSpawnOn = true;
    startRunTick();
    schedule(ENG_TIMER(HelloWorld::TimeTick), 1.0f);
  }
  dropUnusedPictures();
  // Cleared beforehand because getMonsterCountData can return early, which would leave the last
  // wave's totals standing.
  m_nWaveTotal = m_nWaveSpawned = m_nWaveAlive = 0;
  getMonsterCountData();
  startRunTick();
  EnableAllUISystem();
  m_bWaveOver = false;
}

void HelloWorld::dropUnusedPictures() {
  // Frames go before textures, so a texture held only by a cached frame can be dropped in the same
  // pass.
  eng::SpriteFrameCache::shared().removeUnusedSpriteFrames();
  eng::TextureCache::shared().removeUnusedTextures();
}
