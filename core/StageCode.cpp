/*
 * Finds the first world list with room and derives the next stage code from its length. With world
 * 1 full and four entries in world 2, w is 1 and the code 10 + 4 + 1 = 15.
 */
#include "core/StageCode.h"

#include <cstddef>

int NextStageToOpen(const StageLists& lists) {
  for (int w = 0; w < kStageWorlds; ++w) {
    const std::size_t n = lists[w].size();
    if (n < static_cast<std::size_t>(kStagesPerWorld)) return 10 * w + static_cast<int>(n) + 1;
  }
  return 1;
}

int AppendOpenStage(StageLists& lists, const StarLists& stars) {
  for (int w = 0; w < kStageWorlds; ++w) {
    auto& list = lists[w];
    if (list.size() >= static_cast<std::size_t>(kStagesPerWorld)) continue;
    const std::size_t at = list.size();
    ST_STAGE_INFO s{};
    s.nOpen = 1;
    s.nCost = 1;
    s.nStage = static_cast<int32_t>(at);
    // A missing star record gives 0.
    s.nStarValue = at < stars[w].size() ? stars[w][at].nStageValue : 0;
    list.push_back(s);
    return 10 * w + static_cast<int>(at) + 1;
  }
  return 0;
}
