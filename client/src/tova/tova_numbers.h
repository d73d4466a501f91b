#pragma once

#include <string>

namespace vemra::norvale {

// A parameter as TOVA writes it: "pi", "-pi", "pi/2", "-pi/2", "pi/4" or
// "-pi/4" within 1e-10 of those angles; whole numbers exactly ("3",
// "99999999999999991611392"); anything else with at most ten decimals
// ("0.3333333333", "-0" for -1e-11); "NaN", "inf" and "-inf".
std::string tova_angle_text(double value);

}  // namespace vemra::norvale
