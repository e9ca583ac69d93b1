#pragma once
// The ranking lists the server fills and the lobby and stage select show.
#include <cstdint>
#include <vector>

// One entry of a ranking list.
struct RANKER_DATA {
  uint16_t rank = 0;
  char name[256] = {};
  char url[1024] = {};
  char faceId[256] = {};
  int32_t score = 0;
};

// 0 endless weekly, 1 stage weekly, 2 friends on the chosen stage.
extern std::vector<RANKER_DATA> g_vtRanker[3];
