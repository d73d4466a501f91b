/*
 * Repeats the result query until a reply's result count equals the number of ids. Between queries
 * it sleeps on the client's clock, with the timeout measured from the first monotonic reading.
 */
#include "client/wait.h"

#include <algorithm>

#include "client/norvale_client.h"

namespace vemra::norvale {

Result<std::vector<ExecutionResult>, ClientError> wait_for_results(
    const TaskRecord& task, Duration timeout, Duration poll_interval,
    const MitigationChoice* mitigation) {
  Clock& clock = *task.client->environment().clock;
  const Duration start = clock.monotonic();
  while (true) {
    VEMRA_TRY(std::vector<ExecutionResult> results,
              task.client->fetch_results(task.task_ids, task.shots, mitigation));
    if (results.size() == task.task_ids.size()) return results;

    const Duration elapsed = saturating_sub(clock.monotonic(), start);
    if (elapsed >= timeout) return err(ClientError::timeout(timeout));
    // The pause is capped by the time left: with a 7 s timeout and a 5 s interval the pauses are 5
    // s and then 2 s.
    clock.sleep(std::min(poll_interval, saturating_sub(timeout, elapsed)));
  }
}

}  // namespace vemra::norvale
