#pragma once

#include <memory>
#include <string>

#include "binding/ref.h"
#include "client/device_list.h"
#include "client/norvale_client.h"
#include "client/submission.h"

namespace vemra::norvale::python {

// What a NorvalePlatform instance holds.
struct PlatformRecord {
  std::string url;  // "{scheme}://{domain}", shown by repr
  std::shared_ptr<NorvaleClient> client;
};

// New instances holding the records; each takes its record over.
py::Ref wrap_platform(PlatformRecord record);
py::Ref wrap_backend(BackendRecord record);
py::Ref wrap_task_handle(TaskRecord record);

}  // namespace vemra::norvale::python
