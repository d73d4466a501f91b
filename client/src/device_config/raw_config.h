#pragma once

// The device-configuration document as typed records, read from a parsed
// JSON tree or, by the same declarations, straight from its text. Every
// member but the overview's "qubits" and "coupler_map" and a ParamArray's
// two lists is optional; keys that are not a record's own are skipped
// whatever they hold.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "device_config/coupler_map.h"
#include "json/read.h"
#include "util/result.h"

namespace vemra::norvale {

// The document's leaf: values and the (qubit or coupler) names they belong
// to, by position. The lists may differ in length.
struct ParamArray {
  std::vector<double> param_list;
  std::vector<std::string> qubit_used;

  // Entries pair by position while both lists have one; a name given again
  // replaces its earlier value. Names are kept exactly as written.
  std::size_t pair_count() const { return std::min(param_list.size(), qubit_used.size()); }
};

struct FrequencyBlock {
  std::optional<ParamArray> f01;
};

struct RelatimeBlock {
  std::optional<ParamArray> t1;
  std::optional<ParamArray> t2;
};

struct SingleQubitBlock {
  std::optional<ParamArray> gate_error;  // percent
};

struct ReadoutArray {
  std::optional<ParamArray> readout_error;       // percent
  std::optional<ParamArray> readout_fidelity_0;  // P(read 0 | prepared 0)
  std::optional<ParamArray> readout_fidelity_1;  // P(read 1 | prepared 1)
};

struct CzGateBlock {
  std::optional<ParamArray> gate_error;  // percent, by coupler name
};

struct QubitSection {
  std::optional<FrequencyBlock> frequency;
  std::optional<RelatimeBlock> relatime;
  std::optional<SingleQubitBlock> single_qubit;
};

struct ReadoutSection {
  std::optional<ReadoutArray> readout_array;
};

struct TwoQubitGateSection {
  std::optional<CzGateBlock> cz_gate;
};

struct Overview {
  std::vector<std::string> qubits;
  // Coupler name -> the names of the qubits it couples, in name order.
  CouplerMap coupler_map;
  std::optional<double> t1;
  std::optional<double> t2;
  std::optional<double> cz_error;                 // percent
  std::optional<double> single_qubit_gate_error;  // percent
  std::optional<double> readout_error;            // percent
};

struct RawConfig {
  std::optional<std::string> calibration_time;
  std::optional<std::string> computer_id;
  std::optional<std::string> disabled_qubits;    // comma-separated qubit names
  std::optional<std::string> disabled_couplers;  // comma-separated coupler names
  std::optional<Overview> overview;
  std::optional<QubitSection> qubit;
  std::optional<ReadoutSection> readout;
  std::optional<TwoQubitGateSection> two_qubit_gate;

  // Reads the document without changing it; the error says what was wrong
  // but not where.
  static Result<RawConfig, JsonError> from_json(const json::Value& value);
};

// The declarations, in declaration order, which is also each record's array form.

constexpr auto json_record(json::Of<ParamArray>) {
  return json::record<ParamArray>("ParamArray",
                                  json::field<&ParamArray::param_list>("param_list"),
                                  json::field<&ParamArray::qubit_used>("qubit_used"));
}

constexpr auto json_record(json::Of<FrequencyBlock>) {
  return json::record<FrequencyBlock>("FrequencyBlock", json::field<&FrequencyBlock::f01>("f01"));
}

constexpr auto json_record(json::Of<RelatimeBlock>) {
  return json::record<RelatimeBlock>("RelatimeBlock", json::field<&RelatimeBlock::t1>("T1"),
                                     json::field<&RelatimeBlock::t2>("T2"));
}

constexpr auto json_record(json::Of<SingleQubitBlock>) {
  return json::record<SingleQubitBlock>(
      "SingleQubitBlock", json::field<&SingleQubitBlock::gate_error>("gate error"));
}

constexpr auto json_record(json::Of<ReadoutArray>) {
  return json::record<ReadoutArray>(
      "ReadoutArray", json::field<&ReadoutArray::readout_error>("Readout Error"),
      json::field<&ReadoutArray::readout_fidelity_0>("|0> readout fidelity"),
      json::field<&ReadoutArray::readout_fidelity_1>("|1> readout fidelity"));
}

constexpr auto json_record(json::Of<CzGateBlock>) {
  return json::record<CzGateBlock>("CzGateBlock",
                                   json::field<&CzGateBlock::gate_error>("gate error"));
}

constexpr auto json_record(json::Of<QubitSection>) {
  return json::record<QubitSection>(
      "QubitSection", json::field<&QubitSection::frequency>("frequency"),
      json::field<&QubitSection::relatime>("relatime"),
      json::field<&QubitSection::single_qubit>("singleQubit"));
}

constexpr auto json_record(json::Of<ReadoutSection>) {
  return json::record<ReadoutSection>(
      "ReadoutSection", json::field<&ReadoutSection::readout_array>("readoutArray"));
}

constexpr auto json_record(json::Of<TwoQubitGateSection>) {
  return json::record<TwoQubitGateSection>(
      "TwoQubitGateSection", json::field<&TwoQubitGateSection::cz_gate>("czGate"));
}

constexpr auto json_record(json::Of<Overview>) {
  return json::record<Overview>(
      "Overview", json::field<&Overview::qubits>("qubits"),
      json::field<&Overview::coupler_map>("coupler_map"), json::field<&Overview::t1>("T1"),
      json::field<&Overview::t2>("T2"), json::field<&Overview::cz_error>("cz_error"),
      json::field<&Overview::single_qubit_gate_error>("1q_gate_error"),
      json::field<&Overview::readout_error>("readout_error"));
}

constexpr auto json_record(json::Of<RawConfig>) {
  return json::record<RawConfig>(
      "RawConfig", json::field<&RawConfig::calibration_time>("calibrationTime"),
      json::field<&RawConfig::computer_id>("computerId"),
      json::field<&RawConfig::disabled_qubits>("disabledQubits"),
      json::field<&RawConfig::disabled_couplers>("disabledCouplers"),
      json::field<&RawConfig::overview>("overview"), json::field<&RawConfig::qubit>("qubit"),
      json::field<&RawConfig::readout>("readout"),
      json::field<&RawConfig::two_qubit_gate>("twoQubitGate"));
}

}  // namespace vemra::norvale
