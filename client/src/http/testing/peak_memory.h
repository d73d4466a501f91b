#pragma once

// The high-water mark of this process's resident memory, for benchmarks that
// report what a run held at most.

#include <fstream>
#include <string>

namespace vemra::norvale::testing {

// In KiB, as the kernel reports it; 0 where it does not.
inline double peak_resident_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  return 0;
}

}  // namespace vemra::norvale::testing
