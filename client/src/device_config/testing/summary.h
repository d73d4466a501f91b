/*
 * Prints a DeviceConfig as lines of text: the device's header lines, its per-qubit and per-coupler
 * properties, then its readout calibration. Absent numbers print as "-". The lines built from the
 * property maps are sorted as strings, so the result does not depend on the maps' iteration order.
 */
#pragma once

// Everything a DeviceConfig holds as one text, in a fixed order, so that two
// configurations compare as their texts do and a difference shows where.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "debug/number_text.h"
#include "device_config/device_config.h"

namespace vemra::norvale::testing {

// An unset value prints as "-", so it can never equal a printed number.
inline std::string number_of(std::optional<double> value) {
  return value ? json_float_text(*value) : "-";
}

// Each gate is appended as " name@error/duration" in the order given, with a missing duration as
// "-".
inline std::string gates_of(const std::vector<NativeCapability>& gates) {
  std::string out;
  for (const NativeCapability& gate : gates)
    out += " " + gate.instruction.name() + "@" + json_float_text(gate.error_rate) + "/" +
           number_of(gate.duration);
  return out;
}

inline std::string summary(const DeviceConfig& config) {
  const Device& device = config.device;
  std::string out = "name " + device.name() + "\nqubits";
  // Indices in the order the device gives them; invalid qubits get their own line below.
  for (PhysicalQubit q : device.qubits()) out += " " + std::to_string(q.index());
  out += "\ninvalid";
  for (PhysicalQubit q : device.invalid_qubits()) out += " " + std::to_string(q.index());
  out += "\ncouplings";  // in edge order, which the build fixes
  for (const Coupling& c : device.topology().couplings())
    out += " " + std::to_string(c.source.index()) + ">" + std::to_string(c.target.index()) + ":" + c.name;
  out += "\nnative";
  for (const Instruction& gate : device.native_gates()) out += " " + gate.name();
  const auto& time = device.calibration_time();
  out += "\ncalibrated " + (time ? time->to_string() : "-");
  const DeviceAverages& a = device.averages();
  out += "\naverages " + number_of(a.t1) + " " + number_of(a.t2) + " " + number_of(a.readout_error) +
         " " + number_of(a.single_qubit_gate_error) + " " + number_of(a.cz_error) + "\n";

  std::vector<std::string> lines;  // the maps in key order
  for (const auto& [q, p] : device.qubit_properties())
    lines.push_back("qubit " + std::to_string(q.index()) + " " + number_of(p.t1) + " " +
                    number_of(p.t2) + " " + number_of(p.f01) + " " + json_float_text(p.readout_error) +
                    " " + number_of(p.readout_error_0) + " " + number_of(p.readout_error_1) +
                    gates_of(p.gates) + "\n");
  for (const auto& [pair, gates] : device.coupler_properties())
    lines.push_back("coupler " + std::to_string(pair.first.index()) + ">" +
                    std::to_string(pair.second.index()) + gates_of(gates) + "\n");
  // Sorting as text puts every "coupler" line before every "qubit" line, and "qubit 10 ..." before
  // "qubit 2 ...", since '1' sorts before '2'.
  std::sort(lines.begin(), lines.end());
  for (const std::string& line : lines) out += line;

  // No calibration prints one "readout -" line, while an empty calibration prints no readout line,
  // so the two stay distinguishable.
  if (!config.readout_calibration) return out + "readout -\n";
  const ReadoutCalibration& r = *config.readout_calibration;
  for (std::size_t i = 0; i < r.qubits.size(); ++i)
    out += "readout " + r.qubits[i] + " " + json_float_text(r.fidelity_0[i]) + " " +
           json_float_text(r.fidelity_1[i]) + "\n";
  return out;
}

}  // namespace vemra::norvale::testing
