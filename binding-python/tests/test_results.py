import math
import sys
import threading
import time

import pytest

import _vemra_norvale as vn
import vemra
import vemra.device
from fake_platform.builders import (
    DEVICE_LIST_PATH, RESULT_PATH, error_reply, finished_result, pending_result,
    probability_result, query_reply,
)
from fake_platform.wire import Reply
from platform_session import logged_in, submitted


def queries(fp):
    return [r for r in fp.requests() if r.path == RESULT_PATH]


def test_status_returns_only_the_finished_results(fake_platform):
    task = submitted(fake_platform)
    fake_platform.script("POST", RESULT_PATH, query_reply(pending_result("t1"), pending_result("t2")),
                         query_reply(finished_result("t2", [0, 1], {"01": 600, "11": 400}), pending_result("t1")))
    assert task.status() == []
    [result] = task.status()
    assert isinstance(result, vemra.device.ExecutionResult)
    assert result.task_id == "t2"
    assert result.counts == {"01": 600, "11": 400}
    assert [q.index for q in result.qubits] == [0, 1]
    first, second = queries(fake_platform)
    assert first.json() == {"query_ids": ["t1", "t2"]}
    assert first.header("basictoken") == "tok"


def test_results_are_built_through_the_sibling_package_in_order(fake_platform):
    task = submitted(fake_platform, ids=["t1"], shots=100, mode="enabled")
    fake_platform.script("POST", RESULT_PATH, query_reply(finished_result("t1", [4, 0, 7], {"101": 60, "000": 40})))
    vemra.clear_journal()
    [result] = task.wait_raw()
    entries = list(vemra.journal)
    journal = [(cls, call, args) for cls, call, args in entries if cls != "Qubit"]
    assert journal == [
        ("ExecutionResult", "__init__", ("t1", [vemra.Qubit(4), vemra.Qubit(0), vemra.Qubit(7)], 100, 3, None)),
        ("ExecutionResult", "start", ()),
        ("ExecutionResult", "finish", ({"101": 60, "000": 40},)),
        ("ExecutionResult", "calc_probabilities", ()),
    ]
    assert [args for cls, call, args in entries if cls == "Qubit"] == [(4,), (0,), (7,)]
    assert result.probabilities == {"101": 0.6, "000": 0.4}


def test_probability_tables_become_counts(fake_platform):
    task = submitted(fake_platform, ids=["a", "b"], shots=1000)
    fake_platform.script("POST", RESULT_PATH, query_reply(
        probability_result("a", {"01": 0.5, "11": 0.5}),
        probability_result("b", {"0": 0.25, "1": 0.75}, as_text=True)))
    a, b = task.wait_raw()
    assert (a.task_id, a.num_bits, a.counts) == ("a", 2, {"01": 500, "11": 500})
    assert (b.task_id, b.counts) == ("b", {"0": 250, "1": 750})


def test_wait_raw_returns_once_a_reply_holds_as_many_results_as_ids(fake_platform):
    task = submitted(fake_platform)
    fake_platform.script("POST", RESULT_PATH,
                         query_reply(finished_result("t1", [0], {"1": 5})),
                         query_reply(finished_result("t2", [0], {"0": 3}), finished_result("x", [0], {"1": 1})))
    results = task.wait_raw(timeout=10, poll_interval=0.05)
    assert [r.task_id for r in results] == ["t2", "x"]  # counted, not matched
    assert len(queries(fake_platform)) == 2


def test_wait_raw_times_out_with_the_callers_limit(fake_platform):
    task = submitted(fake_platform)
    fake_platform.script("POST", RESULT_PATH, query_reply(pending_result("t1")))
    started = time.monotonic()
    with pytest.raises(vn.NorvaleError) as info:
        task.wait_raw(timeout=0.25, poll_interval=0.1)
    assert str(info.value) == "Operation timed out after 250ms"
    assert time.monotonic() - started >= 0.25
    assert len(queries(fake_platform)) >= 2


def test_a_zero_timeout_makes_exactly_one_query(fake_platform):
    task = submitted(fake_platform)
    fake_platform.script("POST", RESULT_PATH, query_reply())
    with pytest.raises(vn.NorvaleError, match="^Operation timed out after 0ns$"):
        task.wait_raw(timeout=0)
    with pytest.raises(vn.NorvaleError, match="^Operation timed out after 0ns$"):
        task.wait_raw(-0.0, 0.5)
    assert len(queries(fake_platform)) == 2


def test_query_errors_end_the_wait(fake_platform):
    task = submitted(fake_platform)
    fake_platform.script("POST", RESULT_PATH, error_reply(12, "task expired"))
    with pytest.raises(vn.NorvaleError, match=r"^API error \(code=12\): task expired$"):
        task.wait_raw(timeout=60)
    fake_platform.script("POST", RESULT_PATH, query_reply({"experimentTaskId": "a", "query_id": "b"}))
    with pytest.raises(vn.NorvaleError, match="^JSON error: duplicate field `experimentTaskId`$"):
        task.status()


@pytest.mark.parametrize(
    "kwargs, error, note",
    [
        ({"timeout": None}, TypeError, "timeout"),
        ({"poll_interval": "5"}, TypeError, "poll_interval"),
        ({"timeout": -1}, ValueError, "timeout"),
        ({"timeout": math.nan}, ValueError, "timeout"),
        ({"poll_interval": math.inf}, ValueError, "poll_interval"),
        ({"timeout": 2.0**64}, ValueError, "timeout"),
        ({"timeout": 10**400}, OverflowError, "timeout"),
        # both are read as numbers before either becomes a duration
        ({"timeout": -1, "poll_interval": "5"}, TypeError, "poll_interval"),
        ({"timeout": math.nan, "poll_interval": None}, TypeError, "poll_interval"),
    ],
)
def test_wait_raw_refuses_bad_durations_before_any_request(fake_platform, kwargs, error, note):
    task = submitted(fake_platform)
    with pytest.raises(error) as info:
        task.wait_raw(**kwargs)
    assert info.value.__notes__ == ["while processing '%s'" % note]
    assert fake_platform.requests() == []


def test_wait_raw_argument_matching(fake_platform):
    task = submitted(fake_platform)
    with pytest.raises(TypeError, match=r"^TaskHandle.wait_raw\(\) takes from 0 to 2 positional arguments but 3 were given$"):
        task.wait_raw(1, 2, 3)
    with pytest.raises(TypeError, match=r"^TaskHandle.wait_raw\(\) got an unexpected keyword argument 'interval'$"):
        task.wait_raw(interval=1)
    fake_platform.script("POST", RESULT_PATH, query_reply(finished_result("t1", [0], {"1": 1}),
                                                         finished_result("t2", [0], {"1": 1})))
    assert len(task.wait_raw(1, 0.5)) == 2
    assert len(task.wait_raw(timeout=10)) == 2


def test_an_empty_result_list_imports_nothing(fake_platform, monkeypatch):
    task = submitted(fake_platform)
    fake_platform.script("POST", RESULT_PATH, query_reply())
    monkeypatch.setitem(sys.modules, "vemra.device", None)
    assert task.status() == []


def test_a_missing_sibling_package_raises_its_import_error(fake_platform, monkeypatch):
    task = submitted(fake_platform)
    fake_platform.script("POST", RESULT_PATH, query_reply(finished_result("t1", [0], {"1": 1})))
    monkeypatch.setitem(sys.modules, "vemra.device", None)
    with pytest.raises(ModuleNotFoundError):
        task.status()


def test_a_failing_conversion_returns_nothing_else(fake_platform, monkeypatch):
    task = submitted(fake_platform, ids=["a", "b", "c", "d", "e"])
    entries = [finished_result(t, [0], {"1": 1}) for t in "abcde"]
    fake_platform.script("POST", RESULT_PATH, query_reply(*entries))
    made = []
    real = vemra.device.ExecutionResult

    class Failing(real):
        def __init__(self, task_id, *args):
            if task_id == "c":
                raise KeyError("third")
            super().__init__(task_id, *args)
            made.append(self)

    monkeypatch.setattr(vemra.device, "ExecutionResult", Failing)
    with pytest.raises(KeyError):
        task.status()
    assert [m.task_id for m in made] == ["a", "b"]


def test_the_sibling_package_is_looked_up_on_every_call(fake_platform, monkeypatch):
    task = submitted(fake_platform, ids=["a"])
    fake_platform.script("POST", RESULT_PATH, query_reply(finished_result("a", [0], {"1": 1})))
    task.status()

    class Marked(vemra.device.ExecutionResult):
        pass

    monkeypatch.setattr(vemra.device, "ExecutionResult", Marked)
    [result] = task.status()
    assert type(result) is Marked


def test_other_threads_run_during_wait_raw(fake_platform):
    task = submitted(fake_platform)
    # Answered only after a long pause, unless another thread cuts it short,
    # which it can do only while wait_raw has given up the interpreter lock.
    fake_platform.script("POST", RESULT_PATH, query_reply(delay_head=30))
    helper = fake_platform.reset_from_thread(after=1)  # later queries find no script
    with pytest.raises(vn.NorvaleError) as info:
        task.wait_raw(timeout=0)
    helper.join()
    # Not the empty reply after the pause, but the next attempt's unscripted one.
    assert str(info.value) == "HTTP request failed: error decoding response body"
    assert helper.done.is_set()


def test_other_threads_wait_while_list_backends_keeps_the_lock(fake_platform):
    platform = logged_in(fake_platform)
    fake_platform.script("GET", DEVICE_LIST_PATH, Reply.json({"code": 0, "data": []}, delay_head=0.5))
    resumed = []

    def note_when_resumed():
        fake_platform.wait_for(1, timeout=30)
        resumed.append(time.monotonic())

    helper = threading.Thread(target=note_when_resumed)
    helper.start()
    platform.list_backends()
    helper.join()
    [listing] = fake_platform.requests()
    # The helper learns of the request at once, but can go on only once the
    # call has its reply: half a second after the request came in.
    assert resumed[0] >= listing.time + 0.5


def test_method_documentation():
    assert vn.TaskHandle.status.__text_signature__ == "($self)"
    assert vn.TaskHandle.wait_raw.__text_signature__ == "($self, timeout=120.0, poll_interval=5.0)"
    assert vn.TaskHandle.status.__doc__.startswith("Query the platform once and return whichever results are ready.")
    assert vn.TaskHandle.wait_raw.__doc__.endswith(
        "* `poll_interval` - Time between consecutive poll requests, in seconds (default: `5.0`)."
    )
