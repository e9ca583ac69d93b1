/*
 * Defines the three shared ranking lists, which start out empty.
 */
#include "core/RankerLists.h"

std::vector<RANKER_DATA> g_vtRanker[3];
