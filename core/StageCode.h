#pragma once
// Stage codes and the rules the stage lists share. A stage code is 10 x (world - 1) +
// stage, worlds 1-7 and stages 1-9; codes ending in 0 and codes above 69 name no stage.
#include <vector>

#include "core/Records.h"

inline constexpr int kStageWorlds = 7;
inline constexpr int kStagesPerWorld = 9;

// The one test of a code from the save file, the server or a button.
inline bool IsValidStageCode(int code) { return code >= 1 && code <= 69 && code % 10 != 0; }

// Only meaningful for a valid code.
inline int StageWorldOf(int code) { return code / 10 + 1; }
inline int StageNumberOf(int code) { return code % 10; }
inline int StageSlotOf(int code) { return 9 * (code / 10) + code % 10 - 1; }
inline int StageCodeOf(int world, int stage) { return 10 * (world - 1) + stage; }

using StageLists = std::vector<ST_STAGE_INFO>[kStageWorlds];
using StarLists = std::vector<ST_STAR_INFO>[kStageWorlds];

// The locked stage the player may open next: the stage after the last entry of the first
// world that is not complete (a list of nine or more entries is complete). 1 when all are.
int NextStageToOpen(const StageLists& lists);

// Appends the open entry to the first world list with fewer than nine entries (open, cost 1,
// stage number = the entries it held, star-table value of the star record at that index).
// Returns the code of the stage it opened, 0 when every list is complete.
int AppendOpenStage(StageLists& lists, const StarLists& stars);
