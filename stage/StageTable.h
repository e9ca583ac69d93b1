#pragma once
// The stage select's own table of the 63 stages, filled from the player's stage lists:
// which stages are open and selected, their stars and the values handed to the battle.
#include <cstdint>

#include "core/StageCode.h"

class GameApp;

struct ST_STAGE_SLOT {
  int32_t nOpen;
  int32_t nSelected;
  int32_t nStar;
  int32_t nWorld;  // 0-6
  int32_t nKind;
  int32_t nCost;
  int32_t nValue1;
  int32_t nStarValue;
  int32_t nValue2;
  int32_t nValue3;
};

class StageTable {
 public:
  static constexpr int kSlots = kStageWorlds * kStagesPerWorld;

  // Defaults (only stage 1-1 open), the shown world of the saved code and its selected slot.
  // A saved code that names no stage becomes 1.
  void fillDefaults(GameApp& app);
  // The lists' entries by their place in each list; entries after the ninth are ignored.
  void copyFrom(const GameApp& app);
  // Marks the slot of `code` selected among its world's nine (slot 0 when it names no stage).
  void markSelected(int code);
  // Writes the selected stage into the battle parameters of m_nStageSel, kBattleWorld to kKind.
  void handOver(GameApp& app, int selectedKind) const;

  // The slot of a code; slot 0 for a code that names no stage.
  const ST_STAGE_SLOT& of(int code) const { return slot[IsValidStageCode(code) ? StageSlotOf(code) : 0]; }

  ST_STAGE_SLOT slot[kSlots] = {};
};

// The shown world (StageSel::kShownWorld), 1 when it is outside 1-7.
int ShownWorld(const GameApp& app);
