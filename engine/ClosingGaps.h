#pragma once
// The running lists of actions and timers keep their items side by side in order and
// each node lists the places of its own. Dropping the dead moves the live ones down;
// their nodes' lists follow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Gaps cost a skip each update; closing them costs a pass, so they wait for a share.
inline bool gapsWorthClosing(size_t dead, size_t size) {
  constexpr size_t kMinGaps = 32;
  return dead >= kMinGaps && dead * 4 >= size;
}

// `placesOf(item)` is the list of places of the item's node.
template <class Item, class PlacesOf>
void closeGaps(std::vector<Item>& items, PlacesOf placesOf) {
  uint32_t out = 0;
  for (uint32_t i = 0; i < items.size(); ++i) {
    Item& item = items[i];
    if (item.dead) continue;
    if (out != i) {
      // Order is kept, so every place a node lists below i is already renumbered.
      std::vector<uint32_t>& places = placesOf(item);
      *std::find(places.begin(), places.end(), i) = out;
      items[out] = item;
    }
    ++out;
  }
  items.resize(out);
}

}  // namespace eng
