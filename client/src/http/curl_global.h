#pragma once

namespace vemra::norvale::http {

// Initialises libcurl once per process, on first use rather than at load
// time; true when it is ready.
bool ensure_curl_initialised();

}  // namespace vemra::norvale::http
