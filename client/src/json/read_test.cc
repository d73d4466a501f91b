/*
 * Checks the reading rules against the sample records and a few records declared here, reading
 * texts with from_text and parsed trees with from_value. Text failures are compared with at(),
 * which appends the line and column of the byte the reader stopped on, while tree failures carry
 * no position. Most tests are tables of inputs walked under SCOPED_TRACE, so a failing entry names
 * its input.
 */
#include "json/read.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/testing/sample_records.h"

namespace vemra::norvale::json {
namespace {

using sample::Credentials;
using sample::Envelope;
using sample::LoginData;
using sample::QueryData;
using sample::ResultEntry;

std::string at(std::string description, std::size_t line, std::size_t column) {
  return description + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

template <class T>
std::string failure(const Result<T, JsonError>& result) {
  // A successful read yields a string that matches no expected message, so the test fails instead
  // of calling error() on a value.
  if (result.ok()) return "(no failure)";
  return result.error().describe();
}

// ---- A record read from text ------------------------------------------------

TEST(ReadText, TakesCredentialsInAnyOrderAndSkipsUndeclaredKeys) {
  const std::string texts[] = {
      R"({"api_key":"k","access_token":"t","token_obtained_at":1700000000})",
      R"({"token_obtained_at":1700000000,"access_token":"t","api_key":"k"})",
      R"( { "domain" : "x", "api_key" : "k", "extra": {"a": [1, {"b": null}], "a": 2},
            "access_token":"t", "token_obtained_at":1700000000, "domain": [] } )",
      R"({"api\u005fkey":"k","access_token":"t","token_obtained_at":1700000000})",
      R"(["k","t",1700000000])",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    auto read = from_text<Credentials>(text);
    ASSERT_TRUE(read.ok()) << read.error().describe();
    EXPECT_EQ(read->api_key, "k");
    EXPECT_EQ(read->access_token, "t");
    EXPECT_EQ(read->token_obtained_at, 1700000000);
  }
}

struct FailureCase {
  std::string text;
  std::string message;
};

TEST(ReadText, RefusesBadCredentialsWithTheReadersPlace) {
  const FailureCase cases[] = {
      {"{}", at("missing field `api_key`", 1, 2)},
      {R"({"access_token":"t","token_obtained_at":1})", at("missing field `api_key`", 1, 42)},
      {R"({"api_key":"k","token_obtained_at":1})", at("missing field `access_token`", 1, 37)},
      {R"({"api_key":"a","api_key":"b","access_token":"t","token_obtained_at":1})",
       at("duplicate field `api_key`", 1, 24)},
      {R"({"api_key":null,"access_token":"t","token_obtained_at":1})",
       at("invalid type: null, expected a string", 1, 15)},
      {"[]", at("invalid length 0, expected struct Credentials with 3 elements", 1, 2)},
      {R"(["k","t"])", at("invalid length 2, expected struct Credentials with 3 elements", 1, 9)},
      {R"(["k","t",5,6])", at("invalid length 4, expected fewer elements in array", 1, 13)},
      {R"(["k","t",5,[1,{"x":[]}],null])",
       at("invalid length 5, expected fewer elements in array", 1, 29)},
      {R"(["k",1,5])", at("invalid type: integer `1`, expected a string", 1, 6)},
      {R"("x")", at("invalid type: string \"x\", expected struct Credentials", 1, 3)},
      {"null", at("invalid type: null, expected struct Credentials", 1, 4)},
      {"", at("EOF while parsing a value", 1, 0)},
      {" \n ", at("EOF while parsing a value", 2, 1)},
      {R"({"api_key":"k","access_token":"t","token_obtained_at":1} x)",
       at("trailing characters", 1, 58)},
      {"{\n  \"api_key\": \"k\",\n  \"access_token\": \"t\"\n}",
       at("missing field `token_obtained_at`", 4, 1)},
      // Undeclared values are read past, but must still be JSON.
      {R"({"x":[1,],"api_key":"k","access_token":"t","token_obtained_at":1})",
       at("trailing comma", 1, 9)},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failure(from_text<Credentials>(c.text)), c.message);
  }
}

// The stamp must be a JSON integer within the signed 64-bit range.
TEST(ReadText, ReadsSigned64BitIntegersOnly) {
  const std::string prefix = R"({"api_key":"k","access_token":"t","token_obtained_at":)";
  // Both ends of the signed 64-bit range are accepted exactly.
  const std::pair<std::string, std::int64_t> accepted[] = {
      {"0", 0},
      {"-1", -1},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
  };
  for (const auto& [value, expected] : accepted) {
    SCOPED_TRACE(value);
    auto read = from_text<Credentials>(prefix + value + "}");
    ASSERT_TRUE(read.ok()) << read.error().describe();
    EXPECT_EQ(read->token_obtained_at, expected);
  }
  // Scalars fail at their last byte, containers at their opening one.
  const std::pair<std::string, std::string> refused[] = {
      {"9223372036854775808", "invalid value: integer `9223372036854775808`, expected i64"},
      {"-9223372036854775809",
       "invalid type: floating point `-9.223372036854776e+18`, expected i64"},
      {"1.0", "invalid type: floating point `1.0`, expected i64"},
      {"1e2", "invalid type: floating point `100.0`, expected i64"},
      {"1.5", "invalid type: floating point `1.5`, expected i64"},
      {"1e23", "invalid type: floating point `1e+23`, expected i64"},
      {R"("1")", R"(invalid type: string "1", expected i64)"},
      {R"("a\"b\\c\n\u0001")", R"(invalid type: string "a\"b\\c\n\u0001", expected i64)"},
      {"null", "invalid type: null, expected i64"},
      {"true", "invalid type: boolean `true`, expected i64"},
  };
  // Each column is prefix.size() + value.size(), the value's last byte. One past INT64_MAX is an
  // out-of-range integer, but one below INT64_MIN is described as a float, and 1e2 is shown as
  // 100.0.
  for (const auto& [value, message] : refused) {
    SCOPED_TRACE(value);
    EXPECT_EQ(failure(from_text<Credentials>(prefix + value + "}")),
              at(message, 1, prefix.size() + value.size()));
  }
  EXPECT_EQ(failure(from_text<Credentials>(prefix + "[1]}")),
            at("invalid type: sequence, expected i64", 1, prefix.size() + 1));
  EXPECT_EQ(failure(from_text<Credentials>(prefix + "{}}")),
            at("invalid type: map, expected i64", 1, prefix.size() + 1));
}

// Gives depth brackets of each kind, for example 3 gives "[[[]]]".
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// An undeclared value's nesting counts towards the limit like any other.
TEST(ReadText, CountsTheDepthOfSkippedValues) {
  // The record's own object is one level, so 126 arrays inside it are accepted, and the 127th
  // array fails at its bracket. find gives a zero-based index, so adding 127 gives that bracket's
  // one-based column.
  const auto credentials_with = [](const std::string& extra) {
    return R"({"api_key":"k","access_token":"t","token_obtained_at":1,"x":)" + extra + "}";
  };
  EXPECT_TRUE(from_text<Credentials>(credentials_with(nested_arrays(126))).ok());
  const std::string too_deep = credentials_with(nested_arrays(127));
  EXPECT_EQ(failure(from_text<Credentials>(too_deep)),
            at("recursion limit exceeded", 1, too_deep.find('[') + 127));
}

// code is required, while message and data are optional. In LoginData only access_token is
// declared, so refresh_token and expires_in are read past, and ["t"] is a complete array form.
TEST(ReadText, TreatsNullAsAbsentAndReadsNestedRecords) {
  auto full = from_text<Envelope<LoginData>>(
      R"({"code":0,"data":{"access_token":"t","refresh_token":"r","expires_in":3600}})");
  ASSERT_TRUE(full.ok()) << full.error().describe();
  EXPECT_EQ(full->code, 0);
  EXPECT_FALSE(full->message.has_value());
  ASSERT_TRUE(full->data.has_value());
  EXPECT_EQ(full->data->access_token, "t");

  auto nulls = from_text<Envelope<LoginData>>(R"({"message":null,"code":7,"data":null})");
  ASSERT_TRUE(nulls.ok()) << nulls.error().describe();
  EXPECT_EQ(nulls->code, 7);
  EXPECT_FALSE(nulls->message.has_value());
  EXPECT_FALSE(nulls->data.has_value());

  auto array = from_text<Envelope<LoginData>>(R"([0, null, ["t"]])");
  ASSERT_TRUE(array.ok()) << array.error().describe();
  EXPECT_EQ(array->code, 0);
  EXPECT_FALSE(array->message.has_value());
  ASSERT_TRUE(array->data.has_value());
  EXPECT_EQ(array->data->access_token, "t");
}

// A missing nested field fails at the inner object's closing brace (column 19). The last case
// shows that optional members still need their slots in the array form: [0] is one element short
// of the three declared, and the message uses the record's declared name, ApiResponse.
TEST(ReadText, RefusesBadNestedRecords) {
  const FailureCase cases[] = {
      // A null given first still counts as given.
      {R"({"code":0,"data":null,"data":{"access_token":"t"}})",
       at("duplicate field `data`", 1, 28)},
      {R"({"code":0,"data":{}})", at("missing field `access_token`", 1, 19)},
      {R"({"code":0,"data":"x"})",
       at("invalid type: string \"x\", expected struct LoginData", 1, 20)},
      {R"({"code":0,"data":[]})",
       at("invalid length 0, expected struct LoginData with 1 element", 1, 19)},
      {R"({"message":5,"code":0})", at("invalid type: integer `5`, expected a string", 1, 12)},
      {R"({"message":"m"})", at("missing field `code`", 1, 15)},
      {R"({"code":0.0})", at("invalid type: floating point `0.0`, expected i64", 1, 11)},
      {"[0]", at("invalid length 1, expected struct ApiResponse with 3 elements", 1, 3)},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failure(from_text<Envelope<LoginData>>(c.text)), c.message);
  }
}

// Entries are kept as Value trees, so objects, arrays and strings all fit. The duplicate "b"
// inside an entry keeps its last value, 2, and the undeclared "other" is read past.
TEST(ReadText, KeepsAnyValueAsATree) {
  auto read = from_text<Envelope<QueryData>>(
      R"({"code":0,"data":{"other":1,"experimentResultModelList":[{"queryId":"a","p":{"b":1,"b":2}},[1.5],"s"]}})");
  ASSERT_TRUE(read.ok()) << read.error().describe();
  ASSERT_TRUE(read->data.has_value());
  const std::vector<Value> expected = {{{"queryId", "a"}, {"p", {{"b", 2}}}}, {1.5}, "s"};
  EXPECT_EQ(read->data->entries, expected);

  // The missing field fails at the closing brace of data's object, but the map given for the
  // sequence fails at its opening brace, column 47.
  EXPECT_EQ(failure(from_text<Envelope<QueryData>>(R"({"code":0,"data":{}})")),
            at("missing field `experimentResultModelList`", 1, 19));
  EXPECT_EQ(
      failure(from_text<Envelope<QueryData>>(R"({"code":0,"data":{"experimentResultModelList":{}}})")),
      at("invalid type: map, expected a sequence", 1, 47));
}

// A value kept as its text: from text its own bytes, spaces and escapes as
// written, checked as any value is; from a tree its compact text.
TEST(ReadText, KeepsAnyValueAsItsText) {
  const std::pair<std::string, std::string> kept[] = {
      {R"({"code":0,"data": [1, {"b" : "x\u0041", "a": []}] })", R"([1, {"b" : "x\u0041", "a": []}])"},
      {R"({"data":-1.5e3 ,"code":0})", "-1.5e3"},
      {R"({"code":0,"data":"s\"q"})", R"("s\"q")"},
      {R"({"code":0,"data":{}})", "{}"},
      {R"([0, null, false])", "false"},
  };
  for (const auto& [text, data] : kept) {
    SCOPED_TRACE(text);
    auto read = from_text<Envelope<RawJson>>(text);
    ASSERT_TRUE(read.ok()) << read.error().describe();
    ASSERT_TRUE(read->data.has_value());
    EXPECT_EQ(read->data->text, data);
  }
  // null fills the std::optional as absent, not as a RawJson holding "null".
  auto null = from_text<Envelope<RawJson>>(R"({"code":0,"data":null})");
  ASSERT_TRUE(null.ok());
  EXPECT_FALSE(null->data.has_value());

  // Checked like any value, nesting included: the envelope is one level.
  const std::string deep = R"({"code":0,"data":)" + nested_arrays(127) + "}";
  EXPECT_EQ(failure(from_text<Envelope<RawJson>>(deep)),
            at("recursion limit exceeded", 1, deep.find('[') + 127));
  // Malformed JSON inside a kept value fails where it is met: column 21 is the brace that follows
  // "1,".
  EXPECT_EQ(failure(from_text<Envelope<RawJson>>(R"({"code":0,"data":[1,}])")),
            at("expected value", 1, 21));

  auto from_tree = from_value<Envelope<RawJson>>(
      parse(R"({"code": 0, "data": {"b": [1, 2.5, "\u00e9"], "a": null}})").value());
  ASSERT_TRUE(from_tree.ok() && from_tree->data.has_value());
  EXPECT_EQ(from_tree->data->text, "{\"a\":null,\"b\":[1,2.5,\"\xC3\xA9\"]}");
}

// ---- A record read from a parsed value -----------------------------------------

Value tree(std::string_view text) {
  auto parsed = parse(text);
  EXPECT_TRUE(parsed.ok()) << parsed.error().describe();
  return parsed.ok() ? std::move(parsed).value() : Value();
}

// task_id is answered to by experimentTaskId, queryId and query_id. In the array form, entries may
// stop after the second element, leaving the later members absent.
TEST(ReadValue, ReadsAliasesAndTheShortArrayForm) {
  struct EntryCase {
    std::string text;
    Value task_id;  // null for absent
    std::optional<std::int64_t> status;
    bool has_rows;
  };
  const EntryCase cases[] = {
      {R"({"queryId":"abc"})", "abc", std::nullopt, false},
      {R"({"query_id":42,"status":3})", 42, 3, false},
      {R"({"experimentTaskId":-7,"resultStatus":[[0],[1]],"status":null})", -7, std::nullopt,
       true},
      {"{}", nullptr, std::nullopt, false},
      {R"(["t1", null])", "t1", std::nullopt, false},
      {R"([null, 2, [[0],[1]]])", nullptr, 2, true},
      {R"(["t", 1, [[0],[1]], {"0": 1}])", "t", 1, true},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto read = from_value<ResultEntry>(tree(c.text));
    ASSERT_TRUE(read.ok()) << read.error().describe();
    // An absent task id is compared as a null Value, so nullptr in a case means absent.
    EXPECT_EQ(read->task_id.value_or(nullptr), c.task_id);
    EXPECT_EQ(read->status, c.status);
    EXPECT_EQ(read->result_status.has_value(), c.has_rows);
  }
}

// Failures found in a parsed value have no place in a text.
TEST(ReadValue, RefusesBadEntriesWithoutAPosition) {
  // Two keys naming the same member, even two aliases, form a duplicate reported under the
  // member's main key. Each failure must equal a JsonError with no position.
  const FailureCase cases[] = {
      {R"({"experimentTaskId":"a","query_id":"b"})", "duplicate field `experimentTaskId`"},
      {R"({"queryId":"a","query_id":"b"})", "duplicate field `experimentTaskId`"},
      {R"({"status":2.5})", "invalid type: floating point `2.5`, expected i64"},
      {R"({"status":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"(["t1"])", "invalid length 1, expected struct RawResult with 4 elements"},
      {"[]", "invalid length 1, expected struct RawResult with 4 elements"},
      {R"(["t", 1, 2, 3, 4])", "invalid length 5, expected fewer elements in array"},
      {R"("x")", "invalid type: string \"x\", expected struct RawResult"},
      {"null", "invalid type: null, expected struct RawResult"},
      {"5", "invalid type: integer `5`, expected struct RawResult"},
      {"-5", "invalid type: integer `-5`, expected struct RawResult"},
      {"false", "invalid type: boolean `false`, expected struct RawResult"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto read = from_value<ResultEntry>(tree(c.text));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), (JsonError{c.message, std::nullopt}));
  }
}

// Subtrees are read unchanged, and "probability" given as the string "{}" stays a string and is
// not parsed.
TEST(ReadValue, KeepsSubtreesAsTheyAre) {
  const Value entry = tree(R"({"queryId":"q","resultStatus":[[0,1],[1,0]],"probability":"{}"})");
  auto read = from_value<ResultEntry>(entry);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->result_status, entry["resultStatus"]);
  EXPECT_EQ(read->probability, entry["probability"]);
}

TEST(ReadValue, TheSameDeclarationReadsTextWithPositions) {
  // Column 33 is the closing quote of experimentTaskId, the second key naming the member.
  EXPECT_EQ(failure(from_text<ResultEntry>(R"({"queryId":"a","experimentTaskId":"b"})")),
            at("duplicate field `experimentTaskId`", 1, 33));
  EXPECT_EQ(failure(from_text<ResultEntry>("[]")),
            at("invalid length 1, expected struct RawResult with 4 elements", 1, 2));
}

// Shapes of the device configuration: numbers, lists, maps and optional
// sections, read from the tree.
struct Params {
  std::vector<double> param_list;
  std::vector<std::string> qubit_used;
};
// Found by argument-dependent lookup because Params is declared in this namespace; messages name
// it ParamArray, not Params.
constexpr auto json_record(Of<Params>) {
  return record<Params>("ParamArray", field<&Params::param_list>("param_list"),
                        field<&Params::qubit_used>("qubit_used"));
}

struct Summary {
  std::vector<std::string> qubits;
  SeededStringMap<std::vector<std::string>> coupler_map;
  std::optional<double> t1;
};
// qubits and coupler_map are required, and only T1 may be missing or null.
constexpr auto json_record(Of<Summary>) {
  return record<Summary>("Overview", field<&Summary::qubits>("qubits"),
                         field<&Summary::coupler_map>("coupler_map"),
                         field<&Summary::t1>("T1"));
}

struct Document {
  std::optional<std::string> computer_id;
  std::optional<Summary> overview;
  std::optional<Params> readout;
};
// All three members are optional, so [null, null, null] reads an empty document, but [] still
// fails because each slot must be present.
constexpr auto json_record(Of<Document>) {
  return record<Document>("RawConfig", field<&Document::computer_id>("computerId"),
                          field<&Document::overview>("overview"),
                          field<&Document::readout>("readout"));
}

TEST(ReadValue, ReadsNumbersListsAndMaps) {
  // "Readout" differs from "readout" in case only and is read past, since keys match exactly. The
  // integers 30, -2 and 1e3 become doubles.
  auto read = from_value<Document>(tree(R"({
      "overview": {"qubits": ["Q0", "Q1"], "coupler_map": {"C0": ["Q0", "Q1"]}, "T1": 30},
      "readout": {"param_list": [0.5, -2, 1e3], "qubit_used": ["Q0"]},
      "Readout": 5})"));
  ASSERT_TRUE(read.ok()) << read.error().describe();
  EXPECT_FALSE(read->computer_id.has_value());
  ASSERT_TRUE(read->overview.has_value());
  EXPECT_EQ(read->overview->qubits, (std::vector<std::string>{"Q0", "Q1"}));
  EXPECT_EQ(read->overview->coupler_map.at("C0"), (std::vector<std::string>{"Q0", "Q1"}));
  EXPECT_EQ(read->overview->t1, 30.0);
  ASSERT_TRUE(read->readout.has_value());
  EXPECT_EQ(read->readout->param_list, (std::vector<double>{0.5, -2.0, 1000.0}));

  // Each null slot leaves its section absent.
  auto empty = from_value<Document>(tree("[null, null, null]"));
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty->overview.has_value());
}

TEST(ReadValue, RefusesBadConfigurationShapes) {
  // Nested failures read from a tree carry no position. A null list fails as a sequence, and a
  // null list element fails as a string.
  const FailureCase cases[] = {
      {"null", "invalid type: null, expected struct RawConfig"},
      {"[]", "invalid length 0, expected struct RawConfig with 3 elements"},
      {R"({"computerId":12})", "invalid type: integer `12`, expected a string"},
      {R"({"overview":{}})", "missing field `qubits`"},
      {R"({"overview":{"qubits":[]}})", "missing field `coupler_map`"},
      {R"({"overview":{"qubits":null,"coupler_map":{}}})",
       "invalid type: null, expected a sequence"},
      {R"({"overview":{"qubits":["Q0",null],"coupler_map":{}}})",
       "invalid type: null, expected a string"},
      {R"({"overview":{"qubits":[],"coupler_map":5}})", "invalid type: integer `5`, expected a map"},
      {R"({"overview":{"qubits":[],"coupler_map":{},"T1":"30"}})",
       "invalid type: string \"30\", expected f64"},
      {R"({"readout":{"param_list":[1,"x"],"qubit_used":[]}})",
       "invalid type: string \"x\", expected f64"},
      // Keys are taken in the tree's byte order: "computerId" before "overview".
      {R"({"overview":{"qubits":1},"computerId":5})",
       "invalid type: integer `5`, expected a string"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failure(from_value<Document>(tree(c.text))), c.message);
  }
  // Read from text, the same document fails at its first key in text order.
  EXPECT_EQ(failure(from_text<Document>(R"({"overview":{"qubits":1},"computerId":5})")),
            at("invalid type: integer `1`, expected a sequence", 1, 23));
}

// ---- Other member types ---------------------------------------------------------

struct Settings {
  // All three members are required, and table is a map of doubles.
  bool flag = false;
  std::uint64_t shots = 0;
  SeededStringMap<double> table;
};
constexpr auto json_record(Of<Settings>) {
  return record<Settings>("Settings", field<&Settings::flag>("flag"),
                          field<&Settings::shots>("shots"), field<&Settings::table>("table"));
}

TEST(ReadText, ReadsBooleansUnsignedIntegersAndMaps) {
  // UINT64_MAX fits, and the repeated map key "01" keeps its last value, 0.25.
  auto read = from_text<Settings>(
      R"({"flag":true,"shots":18446744073709551615,"table":{"01":0.5,"11":1,"01":0.25}})");
  ASSERT_TRUE(read.ok()) << read.error().describe();
  EXPECT_TRUE(read->flag);
  EXPECT_EQ(read->shots, UINT64_MAX);
  EXPECT_EQ(read->table, (SeededStringMap<double>{{"01", 0.25}, {"11", 1.0}}));

  // A negative number is an invalid u64 value, while 2^64 falls outside the integer range and is
  // described as a float; the array given for table fails at its opening bracket, column 32.
  const FailureCase cases[] = {
      {R"({"flag":1,"shots":1,"table":{}})", at("invalid type: integer `1`, expected a boolean", 1, 9)},
      {R"({"flag":true,"shots":-1,"table":{}})", at("invalid value: integer `-1`, expected u64", 1, 23)},
      {R"({"flag":true,"shots":1.0,"table":{}})",
       at("invalid type: floating point `1.0`, expected u64", 1, 24)},
      {R"({"flag":true,"shots":18446744073709551616,"table":{}})",
       at("invalid type: floating point `1.8446744073709552e+19`, expected u64", 1, 41)},
      {R"({"flag":true,"shots":1,"table":[]})", at("invalid type: sequence, expected a map", 1, 32)},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failure(from_text<Settings>(c.text)), c.message);
  }
}

}  // namespace
}  // namespace vemra::norvale::json
