/*
 * Tests reading shot rows and probability tables, and turning them into finished ExecutionResults,
 * with and without readout-error correction. Helpers parse JSON text into a tree and read it back
 * through the json::Source interface, as a reply read from a tree is read. Counts are compared as
 * maps from bit text to count. Shot-row and probability cases are tables of inputs and expected
 * counts. The correction tests check corrected counts, the error for a correction that cannot be
 * made, and which modes and widths choose correction.
 */
#include "client/result_conversion.h"

#include <gtest/gtest.h>

#include <map>

#include "client/probability_list.h"
#include "client/shot_rows.h"
#include "json/read.h"
#include "json/text_source.h"

namespace vemra::norvale {
namespace {

// value() assumes the test's own JSON text is well formed.
json::Value tree(const std::string& text) { return json::parse(text).value(); }

// Shot rows and probability tables given as trees, read through the
// interface as a reply read from a tree is; a tree has no failures of its own.
std::optional<ShotCounts> counts_from_result_status(const json::Value& rows) {
  json::TreeSource tree_source(rows);
  // Reading through the base reference uses the json::Source instantiation, the one replies read
  // from a tree use.
  json::Source& source = tree_source;
  auto first = source.value();
  auto read = read_shot_counts(source, first.value());
  // A failed read and an unusable table both become nothing here.
  return read.ok() ? std::move(read).value() : std::nullopt;
}

std::optional<ProbabilityTable> probabilities_from_value(const json::Value& value) {
  json::TreeSource tree_source(value);
  json::Source& source = tree_source;
  auto first = source.value();
  auto read = read_probability_list(source, first.value());
  // A failure and "no table" both give nothing, as do non-object values.
  if (!read.ok() || !read.value()) return std::nullopt;
  return table_of(*read.value());
}

// Counts as {text at the given width: count}, for comparing.
std::map<std::string, std::uint64_t> as_texts(const Counts& counts, std::uint64_t width) {
  std::map<std::string, std::uint64_t> out;
  // to_text pads to the width, so bit 0 alone at width 2 prints as "01".
  for (const auto& [bits, n] : counts) out[bits.to_text(width)] = n;
  return out;
}

std::vector<std::uint32_t> indices(const std::vector<Qubit>& qubits) {
  std::vector<std::uint32_t> out;
  for (Qubit q : qubits) out.push_back(q.index);
  return out;
}

TEST(CountsFromResultStatus, ReadsShotRowsInBitOrder) {
  struct Case {
    const char* rows;
    std::vector<std::uint32_t> qubits;
    std::map<std::string, std::uint64_t> counts;
  };
  // The first row lists qubits; each later row of the same length is one shot, with the last
  // qubit's bit leftmost in the text. So [0,1] under qubits 0 and 1 reads "10". Invalid entries in
  // the qubit row are dropped ([0,-1,2.0,"3",4] gives qubits 0 and 4). Rows of another length are
  // skipped, and any value but integer 1 reads as 0 (true, "1", 1.0, 2, null). 4294967297 reads as
  // qubit 1, its value modulo 2^32.
  const Case cases[] = {
      {"[[0,1],[0,1],[1,1],[0,1]]", {0, 1}, {{"10", 2}, {"11", 1}}},
      {"[[5],[1],[0],[1]]", {5}, {{"1", 2}, {"0", 1}}},
      {R"([[0,-1,2.0,"3",4],[1,0],[1,1,1],[0]])", {0, 4}, {{"01", 1}}},
      {"[[4294967297],[1]]", {1}, {{"1", 1}}},
      {R"([[0],[true],["1"],[1.0],[2],[null],[1]])", {0}, {{"0", 5}, {"1", 1}}},
      {"[[3,1],[1,0],[1,0],[1,0]]", {3, 1}, {{"01", 3}}},
  };
  for (const Case& c : cases) {
    auto read = counts_from_result_status(tree(c.rows));
    ASSERT_TRUE(read) << c.rows;
    EXPECT_EQ(indices(read->qubits), c.qubits) << c.rows;
    EXPECT_EQ(as_texts(read->counts, read->qubits.size()), c.counts) << c.rows;
  }
}

TEST(CountsFromResultStatus, GivesNothingForUnusableRows) {
  // A qubit row with no shots, a first element that is no row, a non-array, an empty or
  // all-invalid qubit row, no shot of matching length, and a string holding rows all give nothing.
  for (const char* rows : {"[[0,1]]", "[1,[0]]", "{}", "null", "[[],[1]]", "[[-1],[1]]",
                           "[[0,1],[1],[1,1,1]]", R"("[[0],[1]]")"})
    EXPECT_FALSE(counts_from_result_status(tree(rows))) << rows;
}

// Seventy qubits span two 64-bit words; only the first and last bits are set, so the text is 1, 68
// zeros, 1.
TEST(CountsFromResultStatus, HandlesMoreThan64Qubits) {
  std::string row = "[", shot = "[";
  for (int i = 0; i < 70; ++i) {
    row += (i ? "," : "") + std::to_string(i);
    shot += i ? (i == 69 ? ",1" : ",0") : "1";
  }
  auto read = counts_from_result_status(tree("[" + row + "]," + shot + "]]"));
  ASSERT_TRUE(read);
  EXPECT_EQ(as_texts(read->counts, 70), (std::map<std::string, std::uint64_t>{
                                            {"1" + std::string(68, '0') + "1", 1}}));
}

TEST(CountsFromResultStatus, CountsManyDistinctOutcomes) {
  // Every outcome of ten qubits, three times over, in an order that mixes them.
  std::string rows = "[[0,1,2,3,4,5,6,7,8,9]";
  for (int round = 0; round < 3; ++round) {
    for (int outcome = 0; outcome < 1024; ++outcome) {
      // 389 is odd, so multiplying by it modulo 1024 is a permutation, and adding the round shifts
      // it; each round yields every outcome once, giving count 3 each.
      const int bits = (outcome * 389 + round) % 1024;
      rows += ",[";
      for (int q = 0; q < 10; ++q) rows += (q ? "," : "") + std::to_string(bits >> q & 1);
      rows += "]";
    }
  }
  auto read = counts_from_result_status(tree(rows + "]"));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->counts.size(), 1024u);
  for (const auto& [bits, n] : read->counts) EXPECT_EQ(n, 3u) << bits.to_text(10);
}

// Rows that are no shots, many and mostly short, after a wide qubit row: a
// row of another length may set bits anywhere, and none of them may be left
// in the next shot. Read from a tree and, as a reply is, from text.
TEST(CountsFromResultStatus, RowsOfOtherLengthsLeaveNothingInTheNextShot) {
  // 20000 qubits take 313 words, and the last qubit is bit 31 of the last word.
  constexpr std::size_t width = 20'000;
  std::string qubits, shot, too_long;
  for (std::size_t q = 0; q < width; ++q) {
    qubits += (q ? "," : "") + std::to_string(q);
    shot += q + 1 < width ? "0," : "1";
    too_long += "1,";
  }
  std::string rows = "[[" + qubits + "]";
  std::size_t shots = 0;
  // Shots fall at rows 0, 5000, 10000 and 15000, making 4, with a row one longer than the width
  // before those at 0 and 10000. Most other rows are empty. Every tenth row holds 1 to 200 ones,
  // which reach into the first four words.
  for (std::size_t row = 0; row < width; ++row) {
    if (row % 5'000 == 0) {
      if (row % 10'000 == 0) rows += ",[" + too_long + "1]";
      rows += ",[" + shot + "]";
      ++shots;
    }
    if (row % 10 != 9) {
      rows += ",[]";
      continue;
    }
    // Ones that reach into the first few words.
    rows += ",[1";
    for (std::size_t i = row % 200; i > 0; --i) rows += ",1";
    rows += "]";
  }
  rows += "]";

  std::vector<std::uint64_t> last_qubit((width + 63) / 64);
  // (20000 - 1) % 64 is 31, the last qubit's bit within the last word.
  last_qubit.back() = std::uint64_t{1} << (width - 1) % 64;
  json::TextSource text_source(rows);
  auto first = text_source.value();
  ASSERT_TRUE(first.ok());
  auto from_text = read_shot_counts(text_source, first.value());
  ASSERT_TRUE(from_text.ok());
  // Both the tree path and the text path must give the same single outcome and count.
  for (const auto& read : {counts_from_result_status(tree(rows)), from_text.value()}) {
    ASSERT_TRUE(read);
    EXPECT_EQ(read->qubits.size(), width);
    ASSERT_EQ(read->counts.size(), 1u);
    EXPECT_TRUE(read->counts.begin()->first == BitString(last_qubit));
    EXPECT_EQ(read->counts.begin()->second, shots);
  }
}

TEST(ProbabilitiesFromValue, TakesObjectsAndJsonText) {
  // Non-number values are dropped rather than failing the table.
  EXPECT_EQ(probabilities_from_value(tree(R"({"01":0.5,"11":1,"x":"a"})")),
            (ProbabilityTable{{"01", 0.5}, {"11", 1.0}}));
  EXPECT_EQ(probabilities_from_value(tree(R"("{\"0\": 1}")")), (ProbabilityTable{{"0", 1.0}}));
  // A member with null is no number, so the table is empty but present.
  EXPECT_EQ(probabilities_from_value(tree(R"({"a":null})")), ProbabilityTable{});
  // Texts that are no JSON object, non-object values and trailing text after an object give
  // nothing.
  for (const char* value : {R"("not json")", R"("[1]")", "[1]", "5", "null", R"(" {} x")"})
    EXPECT_FALSE(probabilities_from_value(tree(value))) << value;
  std::string deep(200, '[');
  // A JSON text nested 200 deep inside a string exceeds the nesting limit and gives no table.
  EXPECT_FALSE(probabilities_from_value(json::Value(deep + std::string(200, ']'))));
}

TEST(ResultFromProbabilities, CountsProbabilityTimesShots) {
  struct Case {
    ProbabilityTable table;
    std::uint64_t shots;
    std::uint64_t width;
    std::map<std::string, std::uint64_t> counts;
  };
  // Each count is probability times shots, rounded: 0.0005 × 1000 = 0.5 becomes 1, and 0.4 becomes
  // 0 and is dropped. A negative probability counts 0, and 2.0 gives 200, above the shot count.
  // NaN counts 0, and 1e300 saturates at the largest uint64. "1x" is no outcome, and "1" is padded
  // to "001" because the widest key that parses sets width 3.
  const Case cases[] = {
      {{{"01", 0.5}, {"11", 0.5}}, 1000, 2, {{"01", 500}, {"11", 500}}},
      {{{"0", 0.0005}}, 1000, 1, {{"0", 1}}},
      {{{"1", 0.0004}}, 1000, 1, {}},
      {{{"1", -0.5}, {"0", 2.0}}, 100, 1, {{"0", 200}}},
      {{{"1", std::nan("")}, {"0", 1e300}}, 100, 1, {{"0", 18446744073709551615ull}}},
      {{{"1x", 0.5}, {"10", 0.5}}, 10, 2, {{"10", 5}}},
      // Keys of mixed length: the widest one that reads sets the width.
      {{{"1", 0.25}, {"110", 0.75}, {"abcdefgh", 0.1}}, 100, 3, {{"001", 25}, {"110", 75}}},
  };
  for (const Case& c : cases) {
    auto result = result_from_probabilities("t", c.shots, c.table);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->num_bits, c.width);
    EXPECT_EQ(result->qubits.size(), c.width);
    EXPECT_EQ(as_texts(result->counts, c.width), c.counts);
    // Probabilities exist only when some count survived.
    EXPECT_EQ(result->probabilities.has_value(), !c.counts.empty());
    EXPECT_EQ(result->status.kind(), ExecutionStatus::Kind::Completed);
    EXPECT_TRUE(result->started_at && result->finished_at);
  }
  EXPECT_FALSE(result_from_probabilities("t", 10, {}));
  // A lone empty key gives width 0, so no result.
  EXPECT_FALSE(result_from_probabilities("t", 10, {{"", 1.0}}));
}

TEST(BuildCountsResult, FinishesWithProbabilities) {
  Counts counts{{BitString{1}, 3}, {BitString{0}, 1}};
  // Qubits keep the given order 4, 0, and num_bits is their number.
  auto built = build_counts_result("task", 1000, {Qubit{4}, Qubit{0}}, counts);
  ASSERT_TRUE(built.ok() && built.value());
  const ExecutionResult& result = *built.value();
  EXPECT_EQ(result.task_id, "task");
  EXPECT_EQ(result.shots, 1000u);
  EXPECT_EQ(result.num_bits, 2u);
  EXPECT_EQ(result.counts, counts);
  // 0.75 is 3 of the 4 counted shots, not 3 of the 1000 given.
  EXPECT_EQ(result.probabilities->at(BitString{1}), 0.75);
  EXPECT_FALSE(build_counts_result("task", 1, {Qubit{0}}, {}).value());
}

TEST(BuildCountsResult, CorrectsTheCountsBeforeTheProbabilities) {
  // Correction with fidelities for qubit 4 turns counts of 60 and 40 into 57 and 43, and
  // probabilities come from the corrected counts.
  const ReadoutFidelityMap fidelities{{4, {0.9, 0.8}}};
  auto built = build_counts_result("task", 100, {Qubit{4}},
                                   {{BitString{0}, 60}, {BitString{1}, 40}}, &fidelities);
  ASSERT_TRUE(built.ok() && built.value());
  EXPECT_EQ(as_texts(built.value()->counts, 1),
            (std::map<std::string, std::uint64_t>{{"0", 57}, {"1", 43}}));
  EXPECT_EQ(built.value()->probabilities->at(BitString{1}), 43 * (1.0 / 100));
  // Nothing to correct is still nothing, not an error.
  EXPECT_FALSE(build_counts_result("task", 1, {Qubit{4}}, {}, &fidelities).value());
}

// Twenty-five qubits exceed the correction's 24-qubit limit, and the request fails as InvalidInput
// rather than returning uncorrected counts.
TEST(BuildCountsResult, ACorrectionThatCannotBeMadeFailsInsteadOfGivingRawCounts) {
  const ReadoutFidelityMap fidelities{{0, {0.9, 0.8}}};
  std::vector<Qubit> qubits;
  for (std::uint32_t q = 0; q < 25; ++q) qubits.push_back(Qubit{q});
  auto built = build_counts_result("task", 10, qubits, {{BitString{1}, 10}}, &fidelities);
  ASSERT_FALSE(built.ok());
  EXPECT_EQ(built.error().kind(), ClientError::Kind::InvalidInput);
  EXPECT_EQ(built.error().fmt(),
            "Invalid input: readout-error mitigation handles at most 24 measured qubits (a 128 MiB "
            "probability vector); this result has 25 measured qubits");
}

TEST(MitigationChoice, PicksTheResultsToCorrectByModeAndWidth) {
  const ReadoutFidelityMap fidelities{{0, {0.9, 0.8}}};
  struct Case {
    CalibrationMode mode;
    std::size_t measured;
    bool corrected;
  };
  // Auto corrects up to 14 measured qubits and not 15. Enabled hands over fidelities at any width,
  // even when the correction later refuses it.
  const Case cases[] = {
      {CalibrationMode::Enabled, 1, true},   {CalibrationMode::Enabled, 15, true},
      {CalibrationMode::Enabled, 25, true},  // and then refused for its width
      {CalibrationMode::Auto, 1, true},      {CalibrationMode::Auto, 14, true},
      {CalibrationMode::Auto, 15, false},    {CalibrationMode::Auto, 30, false},
      {CalibrationMode::Disabled, 1, false},
  };
  for (const Case& c : cases) {
    const MitigationChoice choice{c.mode, fidelities};
    EXPECT_EQ(choice.fidelities_for(c.measured), c.corrected ? &fidelities : nullptr)
        << value_string(c.mode) << " " << c.measured;
  }
}

}  // namespace
}  // namespace vemra::norvale
