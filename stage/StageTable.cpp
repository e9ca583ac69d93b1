/*
 * Keeps a flat table of stage slots between the player's lists and the stage select page.
 * fillDefaults sets a starting state, copyFrom lays the lists over it, markSelected moves the
 * selection within a world, and handOver copies the chosen slot's values into m_nStageSel. Codes
 * that name no stage fall back to slot 0.
 */
#include "stage/StageTable.h"

#include "core/GameApp.h"

int ShownWorld(const GameApp& app) {
  const int w = app.m_nStageSel[StageSel::kShownWorld];
  return w >= 1 && w <= kStageWorlds ? w : 1;
}

void StageTable::fillDefaults(GameApp& app) {
  for (ST_STAGE_SLOT& s : slot) s = ST_STAGE_SLOT{};
  slot[0].nOpen = 1;
  slot[0].nStarValue = 100;
  slot[0].nValue3 = 10;
  // The code is repaired first, since the shown world and the selected slot derive from it.
  int code = app.m_nStageSel[StageSel::kCode];
  if (!IsValidStageCode(code)) {
    code = 1;
    app.m_nStageSel[StageSel::kCode] = 1;
  }
  app.m_nStageSel[StageSel::kShownWorld] = StageWorldOf(code);
  slot[StageSlotOf(code)].nSelected = 1;
}

// Slots without a list entry keep what they held, and nSelected is left alone.
void StageTable::copyFrom(const GameApp& app) {
  for (int w = 0; w < kStageWorlds; ++w) {
    const auto& list = app.m_vtStage[w];
    for (size_t i = 0; i < list.size() && i < static_cast<size_t>(kStagesPerWorld); ++i) {
      const ST_STAGE_INFO& e = list[i];
      ST_STAGE_SLOT& s = slot[kStagesPerWorld * w + static_cast<int>(i)];
      s.nOpen = e.nOpen;
      s.nStar = e.nStar;
      s.nWorld = w;
      s.nKind = e.nKind;
      s.nCost = e.nCost;
      s.nValue1 = e.nValue1;
      s.nStarValue = e.nStarValue;
      s.nValue2 = e.nValue2;
      s.nValue3 = e.nValue3;
    }
  }
}

void StageTable::markSelected(int code) {
  // Codes up to 9 are world 1, 10-19 world 2, and so on; 60 and above world 7.
  int world = code < 10 ? 0 : code / 10;
  if (world >= kStageWorlds) world = kStageWorlds - 1;
  // Other worlds keep their marks. Code 14 clears slots 9 to 17 and then marks slot 12.
  for (int i = 0; i < kStagesPerWorld; ++i) slot[kStagesPerWorld * world + i].nSelected = 0;
  slot[IsValidStageCode(code) ? StageSlotOf(code) : 0].nSelected = 1;
}

void StageTable::handOver(GameApp& app, int selectedKind) const {
  const int code = app.m_nStageSel[StageSel::kCode];
  app.m_nStageSel[StageSel::kKind] = selectedKind;
  app.m_nStageSel[StageSel::kBattleWorld] = ShownWorld(app);
  const ST_STAGE_SLOT& s = of(code);
  app.m_nStageSel[StageSel::kBattleStage] = IsValidStageCode(code) ? StageNumberOf(code) : 1;
  app.m_nStageSel[StageSel::kStarValue] = s.nStarValue;
  app.m_nStageSel[StageSel::kValue2] = s.nValue2;
  app.m_nStageSel[StageSel::kValue1] = s.nValue1;
  app.m_nStageSel[StageSel::kValue3] = s.nValue3;
}
