import json
import sys
import re
import warnings

import pytest

import _vemra_norvale as vn
from fake_platform.builders import (
    DEVICE_LIST_PATH, SUBMIT_PATH, device, device_list_reply, envelope_reply, error_reply, submit_reply,
)
from platform_session import logged_in


def backend_for(fp, code="norvale-kc"):
    platform = logged_in(fp)
    fp.script("GET", DEVICE_LIST_PATH, device_list_reply(device(code)))
    backend = platform.get_backend(code)
    fp.reset()
    return platform, backend


def submissions(fp):
    return [r for r in fp.requests() if r.path == SUBMIT_PATH]


def expected_body(texts, device="norvale-kc", shots=100):
    return json.dumps(
        {"circuit": texts, "computerCode": device, "is_verify": True, "language": "tova", "name": "", "shots": shots},
        separators=(",", ":"), ensure_ascii=False, sort_keys=True,
    ).encode()


@pytest.mark.parametrize("n, chunks", [(1, [1]), (50, [50]), (51, [50, 1]), (120, [50, 50, 20])])
def test_circuits_go_in_chunks_of_fifty(fake_platform, n, chunks):
    platform, backend = backend_for(fake_platform)
    fake_platform.script("POST", SUBMIT_PATH, *[submit_reply(["id%d" % i]) for i in range(len(chunks))])
    texts = ["H Q%d\nM Q%d" % (i, i) for i in range(n)]
    task = backend.run(texts, 100)
    sent = submissions(fake_platform)
    assert [len(r.json()["circuit"]) for r in sent] == chunks
    start = 0
    for request, size in zip(sent, chunks):
        assert request.method == "POST"
        assert request.header("Content-Type") == "application/json"
        assert request.header("basictoken") == "tok"
        assert request.body == expected_body(texts[start:start + size])
        start += size
    assert task.task_ids == ["id%d" % i for i in range(len(chunks))]
    assert len({r.conn for r in sent}) == 1


def test_a_large_body_goes_without_expect(fake_platform):
    platform = logged_in(fake_platform)
    fake_platform.script("POST", SUBMIT_PATH, submit_reply(["a", "b"]))
    texts = ["X Q1\n" * 200_000, "M Q1"]
    task = platform.submit(texts, 2, "norvale-kc")
    [request] = submissions(fake_platform)
    assert len(request.body) > 1 << 20
    assert request.header("Expect") is None
    assert request.header("Transfer-Encoding") is None
    assert request.body == expected_body(texts, shots=2)
    assert task.task_ids == ["a", "b"]


def test_texts_and_huge_shot_counts_travel_unchanged(fake_platform):
    platform = logged_in(fake_platform)
    fake_platform.script("POST", SUBMIT_PATH, submit_reply(["t"]))
    texts = ['"quoted" \\ back\tslash\u00e9 \u2603 \x01', ""]
    task = platform.submit(texts, 2**64 - 1, "norvale_sim")
    [request] = submissions(fake_platform)
    assert request.json() == {"circuit": texts, "computerCode": "norvale_sim", "is_verify": True,
                              "language": "tova", "name": "", "shots": 2**64 - 1}
    assert task.shots == 2**64 - 1


def test_a_failed_chunk_sends_no_more_and_returns_nothing(fake_platform):
    platform = logged_in(fake_platform)
    fake_platform.script("POST", SUBMIT_PATH, submit_reply(["a"]), error_reply(9, "quota exceeded"),
                         submit_reply(["c"]))
    with pytest.raises(vn.NorvaleError) as info:
        platform.submit(["H Q1"] * 120, 10, "norvale-kc")
    assert str(info.value) == "API error (code=9): quota exceeded"
    assert len(submissions(fake_platform)) == 2


@pytest.mark.parametrize(
    "circuits, shots, device, mode, message",
    [
        ([], 0, "nor", "auto", "Invalid input: circuit list must not be empty"),
        (["H Q1"], 0, "nor", "auto", "Invalid input: shots must be greater than zero"),
        (["H Q1"], 1, "unknown-device", "disabled", "Device not found: 'unknown-device'"),
        (["H Q1"], 1, "norvale-p1", "auto",
         "Invalid input: task submission is only supported for superconducting devices and simulators: norvale-p1"),
        (["H Q1"], 1, "norvale-ion", "auto",
         "Invalid input: task submission is only supported for superconducting devices and simulators: norvale-ion"),
        (["H Q1"], 1, "norvale-p1", "enabled",
         "Invalid input: readout calibration is only supported for superconducting devices: norvale-p1"),
        (["H Q1"], 1, "norvale_sim", vn.CalibrationMode("enabled"),
         "Invalid input: readout calibration is only supported for superconducting devices: norvale_sim"),
    ],
)
def test_refusals_send_nothing(fake_platform, circuits, shots, device, mode, message):
    platform = logged_in(fake_platform)
    with pytest.raises(vn.NorvaleError) as info:
        platform.submit(circuits, shots, device, calibration_mode=mode)
    assert info.value.args == (message,)
    assert fake_platform.requests() == []


def test_task_handle_attributes(fake_platform):
    platform, backend = backend_for(fake_platform)
    fake_platform.script("POST", SUBMIT_PATH, submit_reply(["a", "b", "c"]))
    task = backend.run(["H Q1", "X Q2"], 1000, calibration_mode="disabled")
    assert repr(task) == "TaskHandle(device='norvale-kc', shots=1000, n_circuits=3)"
    assert str(task) == repr(task)
    assert task.device_name == "norvale-kc" and task.shots == 1000
    ids = task.task_ids
    ids.append("x")
    assert task.task_ids == ["a", "b", "c"] and task.task_ids is not task.task_ids
    assert re.fullmatch(r"\d{4}-\d\d-\d\d (1?\d|2[0-3]):\d\d:\d\d\.\d*[1-9]? \+00:00:00|"
                        r"\d{4}-\d\d-\d\d (1?\d|2[0-3]):\d\d:\d\d\.0 \+00:00:00", task.submitted_at), task.submitted_at
    with pytest.raises(TypeError):
        vn.TaskHandle()
    with pytest.raises(AttributeError):
        task.shots = 1
    assert vn.TaskHandle.task_ids.__doc__ == "Platform-assigned query IDs for all submitted circuits."
    assert vn.TaskHandle.submitted_at.__doc__ == "Submission timestamp in ISO 8601 format."


def test_a_task_outlives_its_backend_and_platform(fake_platform):
    platform, backend = backend_for(fake_platform)
    fake_platform.script("POST", SUBMIT_PATH, submit_reply(["a"]))
    task = backend.run(["H Q1"], 1)
    del platform, backend
    assert task.task_ids == ["a"]


RUN_ARGUMENT_ERRORS = [
    (lambda b: b.run("H Q1"), TypeError, "NorvaleBackend.run() missing 1 required positional argument: 'shots'", None),
    (lambda b: b.run(), TypeError, "NorvaleBackend.run() missing 2 required positional arguments: 'circuits' and 'shots'", None),
    (lambda b: b.run(["H Q1"], 10, "auto"), TypeError, "NorvaleBackend.run() takes 2 positional arguments but 3 were given", None),
    (lambda b: b.run(["H Q1"], shot=10), TypeError, "NorvaleBackend.run() got an unexpected keyword argument 'shot'", None),
    (lambda b: b.run(["H Q1", 3], 10), TypeError, "'int' object is not an instance of 'str'", "circuits"),
    (lambda b: b.run({"H Q1"}, 10), TypeError, "'set' object is not an instance of 'Sequence'", "circuits"),
    (lambda b: b.run(None, 10), TypeError, "'None' is not an instance of 'Sequence'", "circuits"),
    (lambda b: b.run((c for c in ["H Q1"]), 10), TypeError, "'generator' object is not an instance of 'Sequence'", "circuits"),
    (lambda b: b.run(["H Q1"], -1), OverflowError, None, "shots"),
    (lambda b: b.run(["H Q1"], 2**64), OverflowError, None, "shots"),
    (lambda b: b.run(["H Q1"], 10.0), TypeError, None, "shots"),
    (lambda b: b.run(["H Q1"], "10"), TypeError, None, "shots"),
    (lambda b: b.run(["H Q1"], 10, calibration_mode=None), TypeError,
     "calibration mode must be CalibrationMode or str ('auto', 'enabled', 'disabled')", "calibration_mode"),
    (lambda b: b.run(["H Q1"], 10, calibration_mode=2), TypeError,
     "calibration mode must be CalibrationMode or str ('auto', 'enabled', 'disabled')", "calibration_mode"),
    (lambda b: b.run(["H Q1"], 10, calibration_mode="Disabled"), ValueError,
     "Unknown CalibrationMode 'Disabled'; expected 'auto', 'enabled', or 'disabled'", "calibration_mode"),
    (lambda b: b.run_with_mode(["H Q1"], 10, "x"), ValueError,
     "Unknown CalibrationMode 'x'; expected 'auto', 'enabled', or 'disabled'", "mode"),
    (lambda b: b.run_raw(["H Q1"], -1), OverflowError, None, "shots"),
]


@pytest.mark.parametrize("call, error, message, note", RUN_ARGUMENT_ERRORS)
def test_run_argument_errors_come_first(fake_platform, call, error, message, note):
    platform, backend = backend_for(fake_platform)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        with pytest.raises(error) as info:
            call(backend)
    if message is not None:
        assert str(info.value) == message
    assert getattr(info.value, "__notes__", None) == (["while processing '%s'" % note] if note else None)
    assert caught == []
    assert fake_platform.requests() == []


def test_a_str_is_not_a_circuit_list(fake_platform):
    platform, backend = backend_for(fake_platform)
    with pytest.raises(TypeError) as info:
        backend.run("H Q1", 10)
    assert info.value.__notes__ == ["while processing 'circuits'"]
    with pytest.raises(TypeError) as info:
        platform.submit("H Q1", 10, "norvale-kc")
    assert info.value.__notes__ == ["while processing 'circuits'"]


def test_accepted_argument_forms(fake_platform):
    platform, backend = backend_for(fake_platform)
    fake_platform.script("POST", SUBMIT_PATH, submit_reply(["a"]))

    class Text(str):
        pass

    class Circuits:  # a sequence by protocol, not by inheritance
        def __len__(self):
            raise RuntimeError("length is only a hint")

        def __getitem__(self, i):
            if i < 2:
                return Text("H Q%d" % i)
            raise IndexError(i)

    class Overstated(Circuits):  # a length that no memory could hold
        def __len__(self):
            return sys.maxsize

    backend.run(("H Q1",), True)
    backend.run(Circuits(), shots=3, calibration_mode=vn.CalibrationMode("disabled"))
    platform.submit(circuits=["H Q1"], shots=1, device_name="norvale-kc", calibration_mode="enabled")
    backend.run(Overstated(), 4)
    bodies = [r.json() for r in submissions(fake_platform)]
    assert [b["shots"] for b in bodies] == [1, 3, 1, 4]
    assert bodies[1]["circuit"] == bodies[3]["circuit"] == ["H Q0", "H Q1"]


def test_submit_argument_matching(fake_platform):
    platform = logged_in(fake_platform)
    cases = [
        (lambda: platform.submit(["H Q1"], 1, "norvale-kc", "auto"),
         "NorvalePlatform.submit() takes 3 positional arguments but 4 were given"),
        (lambda: platform.submit(["H Q1"], 1),
         "NorvalePlatform.submit() missing 1 required positional argument: 'device_name'"),
        (lambda: platform.submit(),
         "NorvalePlatform.submit() missing 3 required positional arguments: 'circuits', 'shots', and 'device_name'"),
    ]
    for call, message in cases:
        with pytest.raises(TypeError) as info:
            call()
        assert str(info.value) == message
    with pytest.raises(TypeError) as info:
        platform.submit(["H Q1"], 100, "norvale-kc", calibration_mode=None)
    assert info.value.__notes__ == ["while processing 'calibration_mode'"]
    with pytest.raises(TypeError) as info:
        platform.submit(["H Q1"], 100, 5)
    assert info.value.__notes__ == ["while processing 'device_name'"]
    assert fake_platform.requests() == []


@pytest.mark.parametrize(
    "method, args, message",
    [
        ("run_raw", (["H Q1"], 5), "run_raw() is deprecated; use run(..., calibration_mode='disabled')"),
        ("run_with_mode", (["H Q1"], 5), "run_with_mode() is deprecated; use run(..., calibration_mode=mode)"),
        ("run_with_mode", (["H Q1"], 5, None), "run_with_mode() is deprecated; use run(..., calibration_mode=mode)"),
        ("run_with_mode", (["H Q1"], 5, "enabled"), "run_with_mode() is deprecated; use run(..., calibration_mode=mode)"),
    ],
)
def test_deprecated_forms_warn_once_at_the_callers_line(fake_platform, method, args, message):
    platform, backend = backend_for(fake_platform)
    fake_platform.script("POST", SUBMIT_PATH, submit_reply(["a"]))
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        line = sys._getframe().f_lineno + 1
        task = getattr(backend, method)(*args)
    [warning] = caught
    assert warning.category is DeprecationWarning
    assert str(warning.message) == message
    assert warning.filename == __file__ and warning.lineno == line
    assert task.task_ids == ["a"]


@pytest.mark.parametrize("method", ["run_raw", "run_with_mode"])
def test_deprecation_as_an_error_sends_nothing(fake_platform, method):
    platform, backend = backend_for(fake_platform)
    with warnings.catch_warnings():
        warnings.simplefilter("error", DeprecationWarning)
        with pytest.raises(DeprecationWarning):
            getattr(backend, method)(["H Q1"], 5)
    assert fake_platform.requests() == []


def test_run_with_mode_takes_the_mode_by_position_and_none_as_auto(fake_platform):
    platform, backend = backend_for(fake_platform, "norvale_sim")
    fake_platform.script("POST", SUBMIT_PATH, submit_reply(["a"]))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        backend.run_with_mode(["H Q1"], 5, None)  # auto: fine on a simulator
        with pytest.raises(vn.NorvaleError) as info:
            backend.run_with_mode(["H Q1"], 5, "enabled")
    assert str(info.value) == (
        "Invalid input: readout calibration is only supported for superconducting devices: norvale_sim"
    )
    assert len(submissions(fake_platform)) == 1


def test_method_documentation():
    assert vn.NorvaleBackend.run.__text_signature__ == "($self, circuits, shots, *, calibration_mode='auto')"
    assert vn.NorvaleBackend.run_raw.__text_signature__ == "($self, circuits, shots)"
    assert vn.NorvaleBackend.run_with_mode.__text_signature__ == "($self, circuits, shots, mode=None)"
    assert vn.NorvaleBackend.run_raw.__doc__ == 'Deprecated alias for `run(..., calibration_mode="disabled")`.'
    assert vn.NorvalePlatform.submit.__text_signature__ == (
        "($self, circuits, shots, device_name, *, calibration_mode='auto')"
    )
    assert vn.NorvaleBackend.run.__doc__.endswith("# Returns\nA `TaskHandle` that can be used to poll for results.")
