#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/source.h"
#include "util/result.h"
#include "util/seeded_hash.h"

namespace vemra::norvale {

// A table from outcome text to probability, as a JSON object holds it: one
// value per key, numbers only. Its keys are the platform's.
using ProbabilityTable = SeededStringMap<double>;

// The members of a probability table in the order given, each key with its
// number, or with nothing when its value is no number. A key given twice is
// listed twice, so that its later value can win as it does in an object.
struct ProbabilityList {
  struct Entry {
    std::size_t key_offset;
    std::size_t key_length;
    std::optional<double> probability;
  };
  std::string keys;  // every key, back to back
  std::vector<Entry> entries;

  std::string_view key(const Entry& entry) const {
    return std::string_view(keys).substr(entry.key_offset, entry.key_length);
  }
};

// Reads the rest of the probability table that `first` began: an object, or
// a string holding the JSON text of one (exactly one value with only
// whitespace around it, nested at most json::kMaxDepth deep). Nothing for any
// other value, or a text that is not such a document; fails only when the
// source does.
template <class S>
Result<std::optional<ProbabilityList>, JsonError> read_probability_list(S& source,
                                                                        const json::Token& first);

// The table the list stands for: the last value of each key, when it is a
// number.
ProbabilityTable table_of(const ProbabilityList& list);

}  // namespace vemra::norvale
