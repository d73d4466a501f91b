#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "client/client_error.h"
#include "json/read.h"
#include "util/result.h"

namespace vemra::norvale {

// What a login leaves behind: the key it was made with, the token it got and
// when (whole seconds since 1970-01-01 UTC).
struct Credentials {
  std::string api_key;
  std::string access_token;
  std::int64_t token_obtained_at = 0;

  friend bool operator==(const Credentials&, const Credentials&) = default;
};

constexpr auto json_record(json::Of<Credentials>) {
  return json::record<Credentials>("Credentials", json::field<&Credentials::api_key>("api_key"),
                                   json::field<&Credentials::access_token>("access_token"),
                                   json::field<&Credentials::token_obtained_at>("token_obtained_at"));
}

// A token is fresh while it is less than three hours old; a stamp in the
// future counts as fresh, an age too large to compute as old.
inline constexpr std::int64_t kTokenLifetimeSeconds = 10800;
bool token_is_fresh(std::int64_t now, std::int64_t obtained_at);

// The exact bytes of the credentials file: five lines, two-space indent,
// keys in field order, no line feed at the end.
std::string encode_credentials(const Credentials& credentials);

// Writes the credentials file, creating missing parent folders (mode 0700).
// The file (mode 0600) is replaced whole through a temporary file beside it,
// so that no reader ever sees it half written, and its folder is synced so
// that the replacement survives a power loss; writes within one process are
// serialised. A symbolic link at the path is written through only when it
// belongs to the process's effective user.
Result<void, IoError> write_credentials_file(const Credentials& credentials,
                                             const std::filesystem::path& path);

// A credentials file is a few hundred bytes; a larger one is refused unread.
inline constexpr std::size_t kMaxCredentialsFileBytes = std::size_t{1} << 20;

// Reads the credentials file: Auth when it cannot be read as UTF-8 text (or
// is not a regular file, or is larger than kMaxCredentialsFileBytes), Json
// when the text is not a credentials document.
Result<Credentials, ClientError> read_credentials_file(const std::filesystem::path& path);

}  // namespace vemra::norvale
