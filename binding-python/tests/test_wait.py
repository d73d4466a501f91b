"""TaskHandle.wait: the calibration mode decides whether the device's
configuration is downloaded and the counts corrected for readout errors."""

import math

import pytest

import _vemra_norvale as vn
import vemra.device
from fake_platform.builders import (
    CONFIG_PATTERN, RESULT_PATH, config_path, config_reply, device_config, error_reply,
    finished_result, pending_result, probability_result, query_reply)
from platform_session import logged_in, submitted

SUPERCONDUCTING = "norvale-kc"
SIMULATOR = "norvale_sim"
SHOTS = 100

# Readout fidelities (F0, F1) by qubit; the qubits not named are read perfectly.
FIDELITIES = {0: (0.9, 0.8), 7: (0.9, 0.8), 5: (0.93, 0.86)}


def configuration(qubits=8, fidelities=FIDELITIES, readout=True):
    document = device_config(
        qubits,
        fidelity_0={f"Q{q}": f0 for q, (f0, f1) in fidelities.items()},
        fidelity_1={f"Q{q}": f1 for q, (f0, f1) in fidelities.items()})
    if not readout:
        del document["readout"]
    return document


def self_coupled_configuration():
    document = configuration()
    document["overview"]["coupler_map"]["C0"] = ["Q0", "Q0"]
    return document


def task_for(fp, ids=("t1",), mode="auto", device=SUPERCONDUCTING, config=None, shots=SHOTS):
    """A submitted task; `config` (a document) answers every configuration download."""
    task = submitted(fp, ids, shots, device, mode)
    if config is not None:
        fp.script("GET", CONFIG_PATTERN, config_reply(config))
    return task


def requests_made(fp):
    """("config", device) or ("query",) for every request, in order."""
    made = []
    for r in fp.requests():
        if r.path == RESULT_PATH:
            made.append(("query",))
        elif r.path.startswith(config_path("")):
            made.append(("config", r.path[len(config_path("")):]))
        else:
            made.append((r.method, r.path))
    return made


def round_half_away(x):
    return math.floor(x + 0.5)


def dense_mitigation(counts, qubits, shots, fidelities):
    """The correction written out the long way: the full inverse confusion
    matrix as a Kronecker product, times the probability vector. For a few
    qubits only."""
    n = len(qubits)

    def inverse(f0, f1):
        det = f0 + f1 - 1
        return [[f1 / det, (f1 - 1) / det], [(f0 - 1) / det, f0 / det]]

    # The matrix of measured qubit i acts on bit i, the i-th character from the right.
    matrix = [[1.0]]
    for q in reversed(qubits):
        b = inverse(*fidelities.get(q, (1.0, 1.0)))
        size = len(matrix)
        matrix = [[matrix[i][j] * b[r][c] for j in range(size) for c in (0, 1)]
                  for i in range(size) for r in (0, 1)]
    total = sum(counts.values())
    p = [0.0] * 2**n
    for text, count in counts.items():
        p[int(text, 2)] = count / total
    r = [min(max(sum(m * x for m, x in zip(row, p)), 0.0), 1.0) for row in matrix]
    s = sum(r)
    r = [x / s for x in r]
    corrected = {}
    for k, x in enumerate(r):
        share = x * shots
        # Far from a half, so that the order of the sums cannot change a count.
        assert abs(share - math.floor(share) - 0.5) > 1e-6
        if round_half_away(share) > 0:
            corrected[format(k, f"0{n}b")] = round_half_away(share)
    return corrected


# Three circuits of one task: the worked example on qubit 0; qubits 3 and 7
# with data for 7 only, which acts on the left character; three qubits with
# different fidelities, against the long way.
CIRCUITS = [
    ("t1", [0], {"0": 60, "1": 40}),
    ("t2", [3, 7], {"00": 60, "10": 40}),
    ("t3", [7, 0, 5], {"000": 30, "001": 25, "010": 10, "011": 5,
                       "100": 12, "101": 8, "110": 6, "111": 4}),
]
RAW = [counts for _, _, counts in CIRCUITS]
CORRECTED = [{"0": 57, "1": 43}, {"00": 57, "10": 43},
             dense_mitigation(CIRCUITS[2][2], CIRCUITS[2][1], SHOTS, FIDELITIES)]
REPLY = query_reply(*(finished_result(t, qubits, counts) for t, qubits, counts in CIRCUITS))
IDS = [t for t, _, _ in CIRCUITS]


@pytest.mark.parametrize("device, mode, readout, downloads, expected", [
    (SUPERCONDUCTING, "auto", True, 1, CORRECTED),
    (SUPERCONDUCTING, "auto", False, 1, RAW),
    (SUPERCONDUCTING, "enabled", True, 1, CORRECTED),
    (SUPERCONDUCTING, "disabled", True, 0, RAW),
    (SUPERCONDUCTING, "disabled", False, 0, RAW),
    (SIMULATOR, "auto", True, 0, RAW),
    (SIMULATOR, "auto", False, 0, RAW),
    (SIMULATOR, "disabled", True, 0, RAW),
])
def test_the_mode_and_device_decide_the_correction(fake_platform, device, mode, readout, downloads,
                                                   expected):
    task = task_for(fake_platform, IDS, mode, device, configuration(readout=readout))
    fake_platform.script("POST", RESULT_PATH, REPLY)
    results = task.wait(timeout=10, poll_interval=0.05)
    assert all(type(r) is vemra.device.ExecutionResult for r in results)
    assert [r.task_id for r in results] == IDS
    assert [r.counts for r in results] == expected
    assert requests_made(fake_platform) == [("config", device)] * downloads + [("query",)]


def test_the_worked_example_with_a_thousand_shots(fake_platform):
    task = task_for(fake_platform, config=configuration(), shots=1000)
    fake_platform.script("POST", RESULT_PATH, query_reply(finished_result("t1", [0], {"0": 60, "1": 40})))
    [result] = task.wait()
    assert result.counts == {"0": 571, "1": 429}
    assert result.probabilities == {"0": 0.571, "1": 0.429}


@pytest.mark.parametrize("mode, config, message", [
    ("enabled", config_reply(configuration(readout=False)),
     "Invalid input: readout calibration data not available for this backend"),
    ("auto", error_reply(5, "no configuration"), "API error (code=5): no configuration"),
    # Only the readout data is used, but the whole device must build.
    ("auto", config_reply(self_coupled_configuration()),
     "Invalid input: failed to build topology: Self coupling (PhysicalQubit(Qubit(0)) -> "
     "PhysicalQubit(Qubit(0))) is not allowed"),
])
def test_the_wait_fails_after_the_download_before_any_query(fake_platform, mode, config, message):
    task = task_for(fake_platform, IDS, mode)
    fake_platform.script("GET", CONFIG_PATTERN, config)
    fake_platform.script("POST", RESULT_PATH, REPLY)
    with pytest.raises(vn.NorvaleError) as info:
        task.wait()
    assert str(info.value) == message
    assert requests_made(fake_platform) == [("config", SUPERCONDUCTING)]


def test_mode_enabled_on_a_simulator_is_refused_at_submission(fake_platform):
    platform = logged_in(fake_platform)
    with pytest.raises(vn.NorvaleError) as info:
        platform.submit(["H Q0"], SHOTS, SIMULATOR, calibration_mode="enabled")
    assert str(info.value) == ("Invalid input: readout calibration is only supported for "
                               "superconducting devices: norvale_sim")
    assert fake_platform.requests() == []


def outcomes_of(n, zero, one):
    """Counts of n measured qubits where only qubit 0 ever reads 1."""
    return {"0" * n: zero, "0" * (n - 1) + "1": one}


@pytest.mark.parametrize("mode, fifteen", [
    ("auto", outcomes_of(15, 60, 40)),
    ("enabled", outcomes_of(15, 57, 43)),
])
def test_mode_auto_corrects_at_most_fourteen_measured_qubits(fake_platform, mode, fifteen):
    task = task_for(fake_platform, ["a", "b"], mode, config=configuration(16, {0: (0.9, 0.8)}))
    fake_platform.script("POST", RESULT_PATH, query_reply(
        finished_result("a", list(range(14)), outcomes_of(14, 60, 40)),
        finished_result("b", list(range(15)), outcomes_of(15, 60, 40))))
    a, b = task.wait()
    assert a.counts == outcomes_of(14, 57, 43)
    assert b.counts == fifteen


@pytest.mark.parametrize("mode", ["auto", "enabled"])
def test_probability_tables_are_never_corrected(fake_platform, mode):
    task = task_for(fake_platform, ["a", "b"], mode, config=configuration())
    fake_platform.script("POST", RESULT_PATH, query_reply(
        probability_result("a", {"0": 0.6, "1": 0.4}),
        probability_result("b", {"00": 0.6, "01": 0.4}, as_text=True)))
    a, b = task.wait()
    assert a.counts == {"0": 60, "1": 40}
    assert b.counts == {"00": 60, "01": 40}
    assert requests_made(fake_platform) == [("config", SUPERCONDUCTING), ("query",)]


def test_mode_enabled_refuses_more_measured_qubits_than_it_can_hold(fake_platform):
    entry = finished_result("a", list(range(25)), outcomes_of(25, 60, 40), with_probability=False)
    task = task_for(fake_platform, ["a"], "enabled", config=configuration())
    fake_platform.script("POST", RESULT_PATH, query_reply(entry))
    with pytest.raises(vn.NorvaleError) as info:
        task.wait()
    assert str(info.value) == (
        "Invalid input: readout-error mitigation handles at most 24 measured qubits "
        "(a 128 MiB probability vector); this result has 25 measured qubits")
    # Mode auto leaves such a result raw instead.
    task = task_for(fake_platform, ["a"], "auto", config=configuration())
    fake_platform.script("POST", RESULT_PATH, query_reply(entry))
    [result] = task.wait()
    assert result.counts == outcomes_of(25, 60, 40)


def test_a_zero_timeout_makes_one_query_after_the_download(fake_platform):
    task = task_for(fake_platform, IDS, config=configuration())
    fake_platform.script("POST", RESULT_PATH, query_reply(pending_result("t1")))
    with pytest.raises(vn.NorvaleError) as info:
        task.wait(timeout=0)
    assert str(info.value) == "Operation timed out after 0ns"
    assert requests_made(fake_platform) == [("config", SUPERCONDUCTING), ("query",)]


def test_every_wait_downloads_the_configuration_again(fake_platform):
    task = task_for(fake_platform, IDS, config=configuration())
    fake_platform.script("POST", RESULT_PATH, REPLY)
    assert [r.counts for r in task.wait()] == CORRECTED
    # What the platform holds now counts, not what an earlier wait saw.
    fake_platform.script("GET", CONFIG_PATTERN, config_reply(configuration(readout=False)))
    assert [r.counts for r in task.wait()] == RAW
    assert requests_made(fake_platform) == [("config", SUPERCONDUCTING), ("query",)] * 2


@pytest.mark.parametrize("args, kwargs, error, text, note", [
    ((None,), {}, TypeError, "must be real number, not NoneType", "timeout"),
    ((), {"poll_interval": "5"}, TypeError, "must be real number, not str", "poll_interval"),
    ((-1,), {}, ValueError,
     "expected a finite, non-negative number of seconds below 2**64, got -1.0", "timeout"),
    ((), {"poll_interval": math.nan}, ValueError,
     "expected a finite, non-negative number of seconds below 2**64, got nan", "poll_interval"),
    ((1, 2, 3), {}, TypeError,
     "TaskHandle.wait() takes from 0 to 2 positional arguments but 3 were given", None),
    ((), {"interval": 1}, TypeError,
     "TaskHandle.wait() got an unexpected keyword argument 'interval'", None),
])
def test_argument_errors_come_before_any_request(fake_platform, args, kwargs, error, text, note):
    task = task_for(fake_platform, IDS, config=configuration())
    with pytest.raises(error) as info:
        task.wait(*args, **kwargs)
    assert type(info.value) is error
    assert str(info.value) == text
    assert getattr(info.value, "__notes__", None) == (None if note is None else [f"while processing '{note}'"])
    assert fake_platform.requests() == []


def test_positional_durations(fake_platform):
    task = task_for(fake_platform, IDS, config=configuration())
    fake_platform.script("POST", RESULT_PATH, query_reply(pending_result("t1")), REPLY)
    assert [r.counts for r in task.wait(30, 0.05)] == CORRECTED
    assert requests_made(fake_platform) == [("config", SUPERCONDUCTING), ("query",), ("query",)]


@pytest.mark.parametrize("held", ["download", "query"])
def test_other_threads_run_while_wait_is_on_the_network(fake_platform, held):
    # The held reply comes only after a long pause, unless another thread
    # cuts it short, which it can do only while wait has given up the
    # interpreter lock. Cut short, the request is tried again and finds no
    # script; left to come, it would complete the wait.
    task = task_for(fake_platform, IDS)
    config = config_reply(configuration(), delay_head=30 if held == "download" else 0)
    fake_platform.script("GET", CONFIG_PATTERN, config)
    fake_platform.script("POST", RESULT_PATH, query_reply(
        *(finished_result(t, qubits, counts) for t, qubits, counts in CIRCUITS),
        delay_head=30 if held == "query" else 0))
    helper = fake_platform.reset_from_thread(after={"download": 1, "query": 2}[held])
    with pytest.raises(vn.NorvaleError) as info:
        task.wait(timeout=0)
    helper.join()
    assert str(info.value) == "HTTP request failed: error decoding response body"
    assert helper.done.is_set()
    retried = ("config", SUPERCONDUCTING) if held == "download" else ("query",)
    assert requests_made(fake_platform) == [retried]


def test_method_order_and_documentation():
    methods = [name for name, v in vars(vn.TaskHandle).items() if type(v).__name__ == "method_descriptor"]
    assert methods == ["status", "wait", "wait_raw"]
    assert vn.TaskHandle.wait.__text_signature__ == "($self, timeout=120.0, poll_interval=5.0)"
    assert vn.TaskHandle.wait.__doc__ == (
        "Block until **all** submitted circuits have results, then return them.\n\n"
        "The GIL is released while waiting so other Python threads remain active.\n\n"
        "Readout error mitigation is applied according to the calibration mode set\n"
        'when the task was submitted (default: `"auto"`).\n\n'
        "# Arguments\n"
        "* `timeout` - Maximum wall-clock time to wait, in seconds (default: `120.0`).\n"
        "* `poll_interval` - Time between consecutive poll requests, in seconds (default: `5.0`).\n\n"
        "# Raises\n"
        "`NorvaleError` if the timeout is exceeded before all results are available.")
