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
  const std::size_t length = std::min<std::size_t>(name.size(), 8);
  for (std::size_t i = 0; i < 8; ++i) {
    prefix <<= 8;
    if (i < length) prefix |= static_cast<unsigned char>(name[i]);
  }
  return prefix;
}

}  // namespace

CouplerMap::CouplerMap(
    std::initializer_list<std::pair<std::string, std::vector<std::string>>> couplers) {
  for (const auto& [name, qubits] : couplers) append(name, qubits);
  settle();
}

CouplerMap::Coupler CouplerMap::operator[](std::size_t position) const {
  const Entry& entry = entries_[position];
  return {entry.name, std::span<const std::string>(qubits_).subspan(entry.first, entry.count)};
}

void CouplerMap::append(std::string name, std::span<const std::string> qubits) {
  entries_.push_back(Entry{std::move(name), qubits_.size(), qubits.size()});
  qubits_.insert(qubits_.end(), qubits.begin(), qubits.end());
}

void CouplerMap::settle() {
  const auto before = [](const Entry& a, const Entry& b) { return a.name < b.name; };
  // Documents written in order, and every tree, need nothing more.
  if (std::adjacent_find(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
        return !before(a, b);
      }) == entries_.end())
    return;

  // Positions in name order, equal names in the order appended; the names'
  // leading bytes as numbers settle most comparisons.
  struct Key {
    std::uint64_t prefix;
    std::size_t position;
  };
  std::vector<Key> keys(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) keys[i] = {prefix_of(entries_[i].name), i};
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const int order = entries_[a.position].name.compare(entries_[b.position].name);
    return order != 0 ? order < 0 : a.position < b.position;
  });

  std::vector<Entry> sorted;
  sorted.reserve(entries_.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Entry& entry = entries_[keys[i].position];
    // Of a run of equal names only the last, the one appended last, stays.
    if (i + 1 < keys.size() && entries_[keys[i + 1].position].name == entry.name) continue;
    sorted.push_back(std::move(entry));
  }
  entries_ = std::move(sorted);
}

namespace {

template <class S>
Result<void, JsonError> read_couplers(S& source, const json::Token& first, CouplerMap& out) {
  if (first.kind != json::Token::Kind::Object) return err(source.invalid_type(first, "a map"));
  out = CouplerMap();
  std::vector<std::string> qubits;  // one list at a time, its room kept
  while (true) {
    VEMRA_TRY(const auto key, source.next_key());
    if (!key) break;
    std::string name(*key);  // the view ends with the next read
    const auto list = source.value();  // used in place, as read_sequence does
    if (!list.ok()) return err(list.error());
    VEMRA_TRY_VOID(json::read_sequence(source, list.value(), qubits));
    out.append(std::move(name), qubits);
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
