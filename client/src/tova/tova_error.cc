/*
 * Builds the text of each TovaError by wrapping the carried text in the fixed sentence for its
 * kind, e.g. symbolic_parameter("theta") yields "Symbolic parameter 'theta': TOVA only supports
 * numeric parameters…".
 */
#include "tova/tova_error.h"

namespace vemra::norvale {

std::string TovaError::message() const {
  switch (kind) {
    case Kind::Io:
      return "IO error: " + text;
    case Kind::UnsupportedGate:
      return "Unsupported gate '" + text + "': it is not represented by the TOVA circuit format";
    case Kind::UnsupportedClassicalData:
      return "Unsupported classical data operation '" + text +
             "': TOVA does not represent classical storage";
    case Kind::UnsupportedControlFlow:
      return "Unsupported classical control operation '" + text +
             "': TOVA does not represent classical control flow";
    case Kind::SymbolicParameter:
      return "Symbolic parameter '" + text +
             "': TOVA only supports numeric parameters. Please bind all symbolic parameters to "
             "numeric values before dumping.";
    case Kind::InvalidDelay:
      return "Invalid TOVA delay parameter: " + text;
  }
  // Reached only for a kind value outside the listed enumerators, which then yields the carried
  // text alone.
  return text;
}

}  // namespace vemra::norvale
