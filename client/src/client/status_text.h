#pragma once

#include <string>

namespace vemra::norvale {

// "{status} {reason phrase}" for a status code, the reason phrase being the
// registered one, or "<unknown status code>" when the number has none. Never
// the server's own reason phrase.
std::string status_text(long status);

}  // namespace vemra::norvale
