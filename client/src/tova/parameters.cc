/*
 * Turns an operation's parameters into TOVA texts. resolve_param gives a Fixed value directly. For
 * an Index it looks up the circuit's parameter table and returns the evaluated number when
 * evaluation succeeds, or else a pointer to the entry itself. tova_parameter_texts resolves the
 * parameters in order and writes numbers through tova_angle_text, and expressions as their text
 * with the symbol spelled "pi". Only an index past the table is an error, and the first such index
 * ends the call.
 */
#include "tova/parameters.h"

#include "circuit/parameter_evaluation.h"
#include "tova/tova_numbers.h"

namespace vemra::norvale {

namespace {

// Replaces each occurrence from left to right. The search resumes after the inserted text, so a
// replacement is never scanned again.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

std::string parameter_text(const ResolvedParam& resolved) {
  if (const double* value = std::get_if<double>(&resolved)) return tova_angle_text(*value);
  // The byte sequence replaced here is the one spelled "pi" in the output. The evaluated case
  // above never reaches this line.
  return replace_all(std::get<const Parameter*>(resolved)->expr.to_text(), "\xcf\x80", "pi");
}

}  // namespace

Result<ResolvedParam, TovaError> resolve_param(const Param& param, const Circuit& circuit) {
  if (const auto* fixed = std::get_if<Param::Fixed>(&param.kind)) return fixed->value;
  // Any Param that is not Fixed is taken to be an Index.
  const std::uint32_t position = std::get<Param::Index>(param.kind).position;
  const Parameter* entry = circuit.parameters.get(position);
  // Position 12 in a seven-entry table gives the error text "p12".
  if (entry == nullptr) return err(TovaError::symbolic_parameter("p" + std::to_string(position)));
  auto value = evaluate_parameter(*entry);
  if (value.ok()) return *value;
  // An entry that fails to evaluate is not an error here. The caller decides: gate lines write its
  // expression, and the delay cases in the tests refuse it.
  return entry;
}

Result<std::vector<std::string>, TovaError> tova_parameter_texts(std::span<const Param> params,
                                                                 const Circuit& circuit) {
  std::vector<std::string> texts;
  texts.reserve(params.size());
  for (const Param& param : params) {
    // Returns the first resolve error at once and drops the texts already made.
    VEMRA_TRY(const ResolvedParam resolved, resolve_param(param, circuit));
    texts.push_back(parameter_text(resolved));
  }
  return texts;
}

}  // namespace vemra::norvale
