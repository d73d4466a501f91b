/*
 * Reads one entry of a result-query reply into a RawResult, from either an object or an array.
 * Both forms route members into the same Members readers: object keys by name, array elements by
 * position. Once everything is read, the entry is checked for duplicate id keys, a refused status
 * and a wrong array length. Those problems come back as an error inside EntryResult, so the outer
 * Result fails only when the source does.
 */
#include "client/raw_result.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "json/read.h"
#include "json/text_source.h"
#include "json/write.h"

namespace vemra::norvale {
namespace {

using json::Token;

constexpr std::string_view kRecord = "RawResult";
// The array form's full length: id, status, resultStatus, probability.
constexpr std::size_t kMembers = 4;
// The id's key first, then the keys that stand for it.
constexpr std::array<std::string_view, 3> kIdKeys = {"experimentTaskId", "queryId", "query_id"};

JsonError entry_error(std::string description) {
  return JsonError{std::move(description), std::nullopt};
}

// Why a "status" value is not acceptable, or nothing.
std::optional<JsonError> problem_of_status(const Token& status) {
  // Null counts as an absent status; any other value must read as a signed 64-bit integer, and
  // i64_of's message becomes the entry's error without a position.
  if (status.kind == Token::Kind::Null) return std::nullopt;
  auto value = json::i64_of(status);
  if (value.ok()) return std::nullopt;
  return entry_error(std::move(value).error());
}

// The members as they are read; later values of a key replace earlier ones.
struct Members {
  std::optional<std::string> task_id;
  std::optional<JsonError> status_problem;
  std::optional<ShotCounts> shot_counts;
  std::optional<ProbabilityList> probabilities;

  template <class S>
  Result<void, JsonError> read_task_id(S& source) {
    VEMRA_TRY(const Token id, source.value());
    // A later id replaces an earlier one, since the string is assigned, not merged.
    task_id = task_id_text(id);
    return source.skip_rest(id);
  }
  template <class S>
  Result<void, JsonError> read_status(S& source) {
    VEMRA_TRY(const Token status, source.value());
    status_problem = problem_of_status(status);
    return source.skip_rest(status);
  }
  template <class S>
  Result<void, JsonError> read_result_status(S& source) {
    VEMRA_TRY(const Token first, source.value());
    // A later resultStatus replaces earlier counts, even with nothing.
    VEMRA_TRY(shot_counts, read_shot_counts(source, first));
    return {};
  }
  template <class S>
  Result<void, JsonError> read_probability(S& source) {
    VEMRA_TRY(const Token first, source.value());
    VEMRA_TRY(probabilities, read_probability_list(source, first));
    return {};
  }

  RawResult finish() && {
    RawResult raw;
    if (task_id) raw.task_id = std::move(*task_id);
    raw.shot_counts = std::move(shot_counts);
    // Shot counts take precedence, so a probability table read alongside them is dropped.
    if (!raw.shot_counts) raw.probabilities = std::move(probabilities);
    return raw;
  }
};

template <class S>
Result<EntryResult, JsonError> read_object_form(S& source) {
  Members members;
  // One flag per id key: one key repeated sets its flag once, so its later value wins, while two
  // different keys set two flags and count as a duplicate.
  std::array<bool, kIdKeys.size()> id_keys{};
  while (true) {
    VEMRA_TRY(const auto key, source.next_key());
    if (!key) break;
    if (*key == "status") {
      VEMRA_TRY_VOID(members.read_status(source));
    } else if (*key == "resultStatus") {
      VEMRA_TRY_VOID(members.read_result_status(source));
    } else if (*key == "probability") {
      VEMRA_TRY_VOID(members.read_probability(source));
    } else if (const auto* id = std::find(kIdKeys.begin(), kIdKeys.end(), *key);
               id != kIdKeys.end()) {
      id_keys[id - kIdKeys.begin()] = true;
      VEMRA_TRY_VOID(members.read_task_id(source));
    } else {
      // Unknown keys have their whole value skipped.
      VEMRA_TRY_VOID(source.skip());
    }
  }
  // Found as an object read whole would find them, its members in the order
  // of their keys: the id's keys all sort before "status".
  if (std::count(id_keys.begin(), id_keys.end(), true) > 1)
    return EntryResult(err(entry_error(json::duplicate_field_text(kIdKeys[0]))));
  // A refused status is reported only when the ids are not duplicated.
  if (members.status_problem) return EntryResult(err(std::move(*members.status_problem)));
  return EntryResult(std::move(members).finish());
}

template <class S>
Result<EntryResult, JsonError> read_array_form(S& source) {
  Members members;
  std::size_t length = 0;
  while (true) {
    VEMRA_TRY(const bool more, source.next_element());
    if (!more) break;
    // Nothing after a refused status can make the entry readable.
    if (members.status_problem || length >= kMembers) {
      VEMRA_TRY_VOID(source.skip());
    } else if (length == 0) {
      VEMRA_TRY_VOID(members.read_task_id(source));
    } else if (length == 1) {
      VEMRA_TRY_VOID(members.read_status(source));
    } else if (length == 2) {
      VEMRA_TRY_VOID(members.read_result_status(source));
    } else {
      VEMRA_TRY_VOID(members.read_probability(source));
    }
    // Skipped elements are counted too, so six elements report a length of 6.
    ++length;
  }
  // The status is required in this form.
  if (length < 2) return EntryResult(err(entry_error(json::too_short_text(1, kRecord, kMembers))));
  if (members.status_problem) return EntryResult(err(std::move(*members.status_problem)));
  // Only when the status is acceptable is an overlong array an error; its extra elements were
  // skipped unread.
  if (length > kMembers) return EntryResult(err(entry_error(json::too_long_text(length))));
  return EntryResult(std::move(members).finish());
}

}  // namespace

std::string task_id_text(const Token& id) {
  switch (id.kind) {
    case Token::Kind::String: return std::string(id.text);
    case Token::Kind::Int:
    case Token::Kind::UInt:
    // Numbers are written as the JSON writer writes them, so an id 12 becomes "12".
    case Token::Kind::Float: return json::number_text(id);
    default: return "unknown";
  }
}

template <class S>
Result<EntryResult, JsonError> read_raw_result(S& source, const Token& first) {
  if (first.kind == Token::Kind::Object) return read_object_form(source);
  if (first.kind == Token::Kind::Array) return read_array_form(source);
  // Scalars and null are refused with a type error that names the record.
  return EntryResult(err(entry_error(json::invalid_type_text(first, "struct RawResult"))));
}

template Result<EntryResult, JsonError> read_raw_result(json::Source&, const Token&);
template Result<EntryResult, JsonError> read_raw_result(json::TextSource&, const Token&);

}  // namespace vemra::norvale
