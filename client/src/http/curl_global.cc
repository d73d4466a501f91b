/*
 * Runs libcurl's global initialisation once, however many threads call in, and reports whether it
 * succeeded.
 */
#include "http/curl_global.h"

#include <curl/curl.h>

#include <mutex>

namespace vemra::norvale::http {

bool ensure_curl_initialised() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

}  // namespace vemra::norvale::http
