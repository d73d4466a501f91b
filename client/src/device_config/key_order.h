#pragma once

#include <algorithm>
#include <vector>

namespace vemra::norvale {

// The entries of a hash map sorted by key, so that a walk over the map, and
// whatever depends on its order, is the same on every run.
template <class Map>
std::vector<const typename Map::value_type*> in_key_order(const Map& map) {
  std::vector<const typename Map::value_type*> entries;
  entries.reserve(map.size());
  for (const auto& entry : map) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  return entries;
}

}  // namespace vemra::norvale
