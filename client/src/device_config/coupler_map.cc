#include "device_config/coupler_map.h"

#include <algorithm>
#include <cstdint>

#include "json/text_source.h"

namespace vemra::norvale {
namespace {

// The first eight bytes of a name as one number that orders as the bytes do;
// shorter names are padded with zeros, so equal numbers still need the names
// compared.
std::uint64_t prefix_of(std::string_view name) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    prefix <<= 8;
    if (i < name.size()) prefix |= static_cast<unsigned char>(name[i]);
  }
  return prefix;
}

}  // namespace

CouplerMap::CouplerMap(
    std::initializer_list<std::pair<std::string, std::vector<std::string>>> couplers) {
  for (const auto& [name, qubits] : couplers) {
    begin_coupler(name);
    for (const std::string& qubit : qubits) add_qubit(qubit);
  }
  settle();
}

CouplerMap::Span CouplerMap::stored(std::string_view text) {
  const Span span{text_.size(), text.size()};
  text_.append(text);
  return span;
}

void CouplerMap::begin_coupler(std::string_view name) {
  entries_.push_back(Entry{stored(name), qubits_.size(), 0});
}

void CouplerMap::add_qubit(std::string_view name) {
  qubits_.push_back(stored(name));
  ++entries_.back().qubit_count;
}

void CouplerMap::settle() {
  const auto name_of = [&](const Entry& entry) { return text_of(entry.name); };
  // Documents written in order, and every tree, need nothing more.
  if (std::adjacent_find(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
        return name_of(a) >= name_of(b);
      }) == entries_.end())
    return;

  // Entries in name order, equal names in the order added; the names' leading
  // bytes as numbers settle most comparisons.
  struct Key {
    std::uint64_t prefix;
    std::size_t position;
  };
  std::vector<Key> keys(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) keys[i] = {prefix_of(name_of(entries_[i])), i};
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const int order = name_of(entries_[a.position]).compare(name_of(entries_[b.position]));
    return order != 0 ? order < 0 : a.position < b.position;
  });

  std::vector<Entry> sorted;
  sorted.reserve(entries_.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Entry& entry = entries_[keys[i].position];
    // Of a run of equal names only the last, the one added last, stays.
    if (i + 1 < keys.size() && name_of(entries_[keys[i + 1].position]) == name_of(entry)) continue;
    sorted.push_back(entry);
  }
  entries_ = std::move(sorted);
}

namespace {

template <class S>
Result<void, JsonError> read_couplers(S& source, const json::Token& first, CouplerMap& out) {
  if (first.kind != json::Token::Kind::Object) return err(source.invalid_type(first, "a map"));
  out = CouplerMap();
  while (true) {
    VEMRA_TRY(const auto key, source.next_key());
    if (!key) break;
    out.begin_coupler(*key);  // stored before the next read ends the view
    const auto list = source.value();  // used in place, as read_elements does
    if (!list.ok()) return err(list.error());
    VEMRA_TRY_VOID(json::read_elements(source, list.value(), [&](const json::Token& element) -> Result<void, JsonError> {
      std::string_view qubit;
      VEMRA_TRY_VOID(json::read_into(source, element, qubit));
      out.add_qubit(qubit);
      return {};
    }));
  }
  out.settle();
  return {};
}

}  // namespace

Result<void, JsonError> read_into(json::Source& source, const json::Token& first,
                                  CouplerMap& out) {
  if (auto* text = source.as_text()) return read_couplers(*text, first, out);
  return read_couplers(source, first, out);
}

}  // namespace vemra::norvale
