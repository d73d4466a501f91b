#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "client/client_error.h"
#include "client/device_list.h"
#include "client/norvale_client.h"
#include "util/result.h"

namespace vemra::norvale {

// Gives read(config) for the backend's device configuration, downloading it
// first when the cache is empty; a failed download leaves the cache empty
// for the next call to try again. Checking, downloading and storing are one
// step under the cache lock, and `read` runs under it too: it must only copy
// out what it needs, never wait for anything (the interpreter lock above
// all) and never call into Python.
template <class Read>
auto with_cached_config(const BackendRecord& backend, Read&& read)
    -> Result<std::invoke_result_t<Read&, const DeviceConfig&>, ClientError> {
  using Value = std::invoke_result_t<Read&, const DeviceConfig&>;
  std::optional<Result<Value, ClientError>> outcome;
  const bool usable = backend.cached_config->with_lock([&](std::optional<DeviceConfig>& cached) {
    if (!cached) {
      auto downloaded = backend.client->download_device_config(backend.name);
      if (!downloaded.ok()) {
        outcome.emplace(err(std::move(downloaded).error()));
        return;
      }
      cached.emplace(std::move(*downloaded));
    }
    outcome.emplace(read(std::as_const(*cached)));
  });
  if (!usable) return err(ClientError::invalid_input("cached_config mutex poisoned"));
  return std::move(*outcome);
}

}  // namespace vemra::norvale
