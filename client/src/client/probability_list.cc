/*
 * Reads a probability table from a JSON source, either an object read in place or a string whose
 * text is parsed as its own document. The result is a ProbabilityList that keeps every key in
 * order with its number, or with nothing when the value is no number. table_of then turns the list
 * into a map in which the last value of a key wins. Templates are instantiated for json::Source
 * and json::TextSource.
 */
#include "client/probability_list.h"

#include "json/text_source.h"

namespace vemra::norvale {
namespace {

using json::Token;

// Every numeric kind becomes a double; any other value (string, bool, null, array, object) gives
// nothing, so its key is listed without a number.
std::optional<double> number_of(const Token& token) {
  switch (token.kind) {
    case Token::Kind::Int: return static_cast<double>(token.int_value);
    case Token::Kind::UInt: return static_cast<double>(token.uint_value);
    case Token::Kind::Float: return token.float_value;
    default: return std::nullopt;
  }
}

// The members of an entered object, appended to `list`.
template <class S>
Result<void, JsonError> read_members(S& source, ProbabilityList& list) {
  while (true) {
    VEMRA_TRY(const auto key, source.next_key());
    // An absent key means the object has ended.
    if (!key) return {};
    // The key's text lasts only until the next read.
    const std::size_t offset = list.keys.size();
    list.keys.append(*key);
    VEMRA_TRY(const Token value, source.value());
    list.entries.push_back({offset, key->size(), number_of(value)});
    // Consumes any nested content of the value, so the next next_key starts at the following
    // member.
    VEMRA_TRY_VOID(source.skip_rest(value));
  }
}

// A table given as JSON text: a document of its own, whose failures only
// make it no table.
std::optional<ProbabilityList> list_from_text(std::string_view text) {
  json::TextSource document(text);
  auto first = document.value();
  // A text that fails to parse, or whose first value is no object, is simply no table.
  if (!first.ok() || first.value().kind != Token::Kind::Object) return std::nullopt;
  ProbabilityList list;
  // finish rejects anything but whitespace after the object, so " {} x" gives nothing.
  if (!read_members(document, list).ok() || !document.finish().ok()) return std::nullopt;
  return list;
}

}  // namespace

template <class S>
Result<std::optional<ProbabilityList>, JsonError> read_probability_list(S& source,
                                                                        const Token& first) {
  if (first.kind == Token::Kind::String) return list_from_text(first.text);
  if (first.kind != Token::Kind::Object) {
    // Other values are consumed whole so the outer source stays in step, and they give no table
    // rather than an error.
    VEMRA_TRY_VOID(source.skip_rest(first));
    return std::optional<ProbabilityList>();
  }
  ProbabilityList list;
  VEMRA_TRY_VOID(read_members(source, list));
  return std::optional<ProbabilityList>(std::move(list));
}

template Result<std::optional<ProbabilityList>, JsonError> read_probability_list(json::Source&,
                                                                                 const Token&);
template Result<std::optional<ProbabilityList>, JsonError> read_probability_list(
    json::TextSource&, const Token&);

ProbabilityTable table_of(const ProbabilityList& list) {
  ProbabilityTable table;
  for (const ProbabilityList::Entry& entry : list.entries) {
    // insert_or_assign lets a later duplicate win; erase lets a later value that is no number
    // remove an earlier one, so {"0":1,"0":null} gives an empty table.
    if (entry.probability)
      table.insert_or_assign(std::string(list.key(entry)), *entry.probability);
    else
      table.erase(std::string(list.key(entry)));
  }
  return table;
}

}  // namespace vemra::norvale
