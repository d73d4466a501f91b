import sys
from urllib.parse import quote

import pytest

import _vemra_norvale as vn
import vemra
import vemra.device
from fake_platform.builders import (
    CONFIG_PATTERN, DEVICE_LIST_PATH, config_path, config_reply, device, device_config,
    device_list_reply, envelope_reply, error_reply, grid_device_config)
from platform_session import logged_in
from vemra.circuit import Instruction, StandardGate

XY_MODEL_GATES = ["RZ", "X2P", "X2M", "Y2P", "Y2M", "XY2P", "XY2M", "CZ"]
OTHER_MODEL_GATES = ["RZ", "X2P", "X2M", "Y2P", "Y2M", "CZ"]


@pytest.fixture(autouse=True)
def empty_journal():
    vemra.clear_journal()


def backend_for(fp, code, *replies):
    """The backend of device `code`, with the configuration replies scripted."""
    platform = logged_in(fp)
    fp.script("GET", DEVICE_LIST_PATH, device_list_reply(device(code)))
    backend = platform.get_backend(code)
    if replies:
        fp.script("GET", CONFIG_PATTERN, *replies)
    return backend


def downloads(fp):
    return [r for r in fp.requests() if r.method == "GET" and r.path != DEVICE_LIST_PATH]


def expected_couplings(document):
    """What the Topology must receive: enabled couplers between enabled
    qubits, in coupler-name order, as (int, int, str)."""
    disabled_qubits = {q.strip() for q in document["disabledQubits"].split(",")}
    disabled_couplers = {c.strip() for c in document["disabledCouplers"].split(",")}
    return [(int(a[1:]), int(b[1:]), name)
            for name, (a, b) in sorted(document["overview"]["coupler_map"].items())
            if name not in disabled_couplers and not {a, b} & disabled_qubits]


def test_device_config_of_a_grid_device_makes_the_calls_in_order(fake_platform):
    document = grid_device_config(6, 6, disabled_qubits="Q7, Q20", disabled_couplers="C3,C15")
    backend = backend_for(fake_platform, "norvale-kd", config_reply(document))
    with vemra.tracing():
        result = backend.device_config()
    journal = list(vemra.journal)

    couplings = expected_couplings(document)
    assert len(couplings) == 51
    assert all(7 not in c[:2] and 20 not in c[:2] and c[2] not in ("C3", "C15") for c in couplings)
    qubits = list(range(36))
    gates = XY_MODEL_GATES + ["FSIM"]
    instructions = [Instruction.from_standard_gate(getattr(StandardGate, g)) for g in gates]
    assert journal[:8] == [
        ("import", "vemra.device", ()),
        ("import", "vemra.circuit", ()),
        ("vemra.device", "getattr", ("Device",)),
        ("vemra.device", "getattr", ("Topology",)),
        ("vemra.circuit", "getattr", ("Instruction",)),
        ("vemra.circuit", "getattr", ("StandardGate",)),
        ("Topology", "__init__", (qubits, couplings)),
        ("Device", "__init__", ("norvale-kd", qubits, result.topology)),
    ]
    per_gate = [entry for g in gates for entry in (
        ("StandardGate", "getattr", (g,)),
        ("Instruction", "from_standard_gate", (getattr(StandardGate, g),)))]
    assert journal[8:-1] == per_gate
    assert journal[-1] == ("Device", "native_gates", (instructions,))

    assert isinstance(result, vemra.device.Device)
    assert result.native_gates == instructions
    assert result.qubits is not result.topology.qubits
    requests = fake_platform.requests()
    assert [(r.method, r.target) for r in requests] == [
        ("GET", DEVICE_LIST_PATH), ("GET", config_path("norvale-kd"))]
    assert requests[1].header("basictoken") == "tok"
    assert requests[1].header("Authorization") == "Bearer tok"
    assert requests[1].body == b""


def test_num_qubits_counts_disabled_qubits_too(fake_platform):
    document = device_config(5, disabled_qubits="Q3")
    backend = backend_for(fake_platform, "norvale-kc", config_reply(document))
    assert backend.num_qubits() == 5
    result = backend.device_config()
    assert result.qubits == [0, 1, 2, 3, 4]
    assert result.topology.qubits == [0, 1, 2, 3, 4]
    assert result.topology.couplings == [(0, 1, "C0"), (1, 2, "C1")]  # C2, C3 touch Q3
    assert [i.gate.name for i in result.native_gates] == XY_MODEL_GATES


def test_a_device_without_couplers(fake_platform):
    backend = backend_for(fake_platform, "norvale-x1", config_reply(device_config(2, couplers={})))
    result = backend.device_config()
    assert result.topology.couplings == []
    assert [i.gate.name for i in result.native_gates] == OTHER_MODEL_GATES


def test_one_download_per_backend(fake_platform):
    other = backend_for(fake_platform, "norvale-ka")  # listed separately: its own cache
    backend = backend_for(fake_platform, "norvale-ka", config_reply(device_config(4)),
                          config_reply(device_config(6)))
    first, second = backend.device_config(), backend.device_config()
    assert first is not second and first.topology is not second.topology
    assert (first.name, first.qubits, first.topology.couplings, first.native_gates) == (
        second.name, second.qubits, second.topology.couplings, second.native_gates)
    assert backend.num_qubits() == 4
    assert len(downloads(fake_platform)) == 1

    assert other.num_qubits() == 6
    assert backend.num_qubits() == 4
    assert other.device_config().qubits == list(range(6))
    assert len(downloads(fake_platform)) == 2


def test_a_failed_download_is_tried_again(fake_platform):
    backend = backend_for(fake_platform, "norvale-kb",
                          error_reply(40001, "device busy"), config_reply(device_config(3)))
    with pytest.raises(vn.NorvaleError) as failure:
        backend.num_qubits()
    assert type(failure.value) is vn.NorvaleError
    assert str(failure.value) == "API error (code=40001): device busy"
    assert backend.device_config().qubits == [0, 1, 2]
    assert backend.num_qubits() == 3
    assert len(downloads(fake_platform)) == 2


@pytest.mark.parametrize("code", ["norvale-p1", "norvale-ion2", "norvale_sim"])
def test_other_device_kinds_are_refused_without_a_request(fake_platform, code):
    backend = backend_for(fake_platform, code, config_reply(device_config(2)))
    message = f"Invalid input: device configuration download is only supported for superconducting devices: {code}"
    for method in (backend.num_qubits, backend.device_config, backend.num_qubits):
        with pytest.raises(vn.NorvaleError) as failure:
            method()
        assert str(failure.value) == message
    assert downloads(fake_platform) == []


def test_without_the_sibling_package_the_download_is_kept(fake_platform, monkeypatch):
    backend = backend_for(fake_platform, "norvale-kc", config_reply(device_config(3)))
    monkeypatch.setitem(sys.modules, "vemra.device", None)
    with pytest.raises(ModuleNotFoundError) as failure:
        backend.device_config()
    assert failure.value.name == "vemra.device"
    assert backend.num_qubits() == 3
    monkeypatch.undo()
    assert backend.device_config().qubits == [0, 1, 2]
    assert len(downloads(fake_platform)) == 1


def test_the_device_name_is_requested_as_one_encoded_segment(fake_platform):
    code = "norvale k#\u00e9 1"
    backend = backend_for(fake_platform, code, config_reply(device_config(2)))
    result = backend.device_config()
    assert result.name == code
    [request] = downloads(fake_platform)
    assert request.target == config_path("norvale%20k%23%C3%A9%201")
    assert request.target == config_path(quote(code, safe=""))


def test_configuration_sent_as_json_text_gives_the_same_device(fake_platform):
    document = grid_device_config(3, 4)
    as_object = backend_for(fake_platform, "norvale-ka", config_reply(document)).device_config()
    as_text = backend_for(fake_platform, "norvale-ka", config_reply(document, as_text=True)).device_config()
    assert (as_text.qubits, as_text.topology.couplings, as_text.native_gates) == (
        as_object.qubits, as_object.topology.couplings, as_object.native_gates)


def nested(depth):
    return "[" * depth + "]" * depth


def with_gate_error(document, section, value):
    """The document with the last single-qubit or CZ gate error set to `value`."""
    block = document["qubit"]["singleQubit"] if section == "qubit" else document["twoQubitGate"]["czGate"]
    block["gate error"]["param_list"][-1] = value
    return document


RANGE = ": expected a finite value in [0, 1]"
FAILURES = [
    ("platform code", error_reply(7, "no config"), "API error (code=7): no config"),
    ("code without message", error_reply(7), "API error (code=7): API error code 7"),
    ("data null", envelope_reply(None), "API error (code=0): response 'data' field is null"),
    ("data as empty text", envelope_reply(""), "JSON error: EOF while parsing a value at line 1 column 0"),
    ("data as two values", envelope_reply("{} []"), "JSON error: trailing characters at line 1 column 4"),
    ("data 128 levels deep", envelope_reply(nested(128)),
     "JSON error: recursion limit exceeded at line 1 column 128"),
    ("data 127 levels deep", envelope_reply(nested(127)),
     "JSON error: invalid type: sequence, expected a string"),
    ("data as a bare number", envelope_reply("12"),
     "JSON error: invalid type: integer `12`, expected struct RawConfig"),
    ("no overview", envelope_reply({"qubit": {}, "readout": {}}),
     "Invalid input: config JSON missing 'overview' section"),
    ("missing coupler map", envelope_reply({"overview": {"qubits": []}}),
     "JSON error: missing field `coupler_map`"),
    ("repeated qubit", config_reply(device_config(["Q1", "Q01"], couplers={})),
     "Invalid input: failed to build topology: Qubit PhysicalQubit(Qubit(1)) already exists"),
    ("unlisted coupler qubit", config_reply(device_config(2, couplers={"C": ["Q0", "Q8"]})),
     "Invalid input: failed to build topology: Qubit PhysicalQubit(Qubit(8)) not found"),
    ("qubit gate error of a disabled qubit",
     config_reply(with_gate_error(device_config(2, disabled_qubits="Q1"), "qubit", 100.5)),
     "Invalid input: failed to set qubit gate properties: instruction X2P has invalid native error "
     "rate 1.005" + RANGE),
    ("coupler gate error", config_reply(with_gate_error(device_config(3), "coupler", 150)),
     "Invalid input: failed to set coupler gate properties: instruction CZ has invalid native error "
     "rate 1.5" + RANGE),
]


@pytest.mark.parametrize("reply, message", [f[1:] for f in FAILURES], ids=[f[0] for f in FAILURES])
def test_download_failures_raise_norvale_error(fake_platform, reply, message):
    backend = backend_for(fake_platform, "norvale-kc", reply)
    with pytest.raises(vn.NorvaleError) as failure:
        backend.device_config()
    assert type(failure.value) is vn.NorvaleError and failure.value.args == (message,)
    assert vemra.journal == []  # nothing of the sibling package was touched


def test_gate_errors_of_100_percent_are_accepted(fake_platform):
    document = with_gate_error(with_gate_error(device_config(2), "qubit", 100), "coupler", 100)
    assert backend_for(fake_platform, "norvale-kc", config_reply(document)).num_qubits() == 2


def test_methods_and_their_documentation():
    methods = [name for name, value in vars(vn.NorvaleBackend).items()
               if callable(value) and not name.startswith("_")]
    assert methods == ["is_available", "num_qubits", "run", "run_raw", "run_with_mode", "device_config"]
    assert vn.NorvaleBackend.num_qubits.__doc__ == (
        "Return the total number of physical qubits in the backend configuration.\n\n"
        "Downloads the backend configuration on first use and reuses the cached\n"
        "configuration afterwards. Disabled qubits are included in this count.\n"
        "Only superconducting backends support this operation.")
    assert vn.NorvaleBackend.device_config.__doc__ == (
        "Download the device calibration configuration (superconducting backends only).\n\n"
        "Returns a `vemra.device.Device` object populated with topology,\n"
        "qubit properties, gate errors, and readout fidelities.\n\n"
        "The result is cached after the first call.")
    assert vn.NorvaleBackend.num_qubits.__text_signature__ == "($self)"
    assert vn.NorvaleBackend.device_config.__text_signature__ == "($self)"
