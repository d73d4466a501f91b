#pragma once

#include <optional>
#include <string>

#include "client/config.h"

namespace vemra::norvale::python {

// The defaults with the caller's overrides; an absent override keeps the default.
NorvaleConfig config_with_overrides(std::optional<std::string> domain,
                                    std::optional<bool> save_credentials,
                                    std::optional<bool> auto_refresh,
                                    std::optional<std::string> credentials_path);

}  // namespace vemra::norvale::python
