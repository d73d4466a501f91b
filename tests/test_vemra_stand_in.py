import pytest

import vemra
from vemra.circuit import Instruction, StandardGate
from vemra.device import Device, ExecutionResult, Topology


@pytest.fixture(autouse=True)
def empty_journal():
    vemra.clear_journal()


def test_execution_result_records_its_calls_in_order():
    qubits = [vemra.Qubit(4), vemra.Qubit(0)]
    result = ExecutionResult("t1", qubits, 1000, 2, None)
    result.start()
    result.finish({"11": 600, "00": 400})
    result.calc_probabilities()
    journal = list(vemra.journal)

    assert result.calls == [
        ("__init__", ("t1", [vemra.Qubit(4), vemra.Qubit(0)], 1000, 2, None)),
        ("start", ()),
        ("finish", ({"11": 600, "00": 400},)),
        ("calc_probabilities", ()),
    ]
    assert result.counts == {"11": 600, "00": 400}
    assert result.probabilities == {"11": 0.6, "00": 0.4}
    assert [(cls, call) for cls, call, _ in journal] == [
        ("Qubit", "__init__"), ("Qubit", "__init__"), ("ExecutionResult", "__init__"),
        ("ExecutionResult", "start"), ("ExecutionResult", "finish"),
        ("ExecutionResult", "calc_probabilities")]


def test_empty_counts_give_empty_probabilities():
    result = ExecutionResult("t", [], 10, 0, "note")
    result.start()
    result.finish({})
    result.calc_probabilities()
    assert (result.counts, result.probabilities, result.annotation) == ({}, {}, "note")


def started():
    result = ExecutionResult("t", [vemra.Qubit(0), vemra.Qubit(1)], 10, 2, None)
    result.start()
    return result


@pytest.mark.parametrize("misuse, error", [
    (lambda: vemra.Qubit(True), TypeError),
    (lambda: vemra.Qubit(-1), ValueError),
    (lambda: vemra.Qubit(2**32), ValueError),
    (lambda: ExecutionResult("t", [0, 1], 10, 2, None), TypeError),
    (lambda: ExecutionResult(b"t", [], 10, 0, None), TypeError),
    (lambda: ExecutionResult("t", (), 10, 0, None), TypeError),
    (lambda: ExecutionResult("t", [], 10, 0, None).finish({}), RuntimeError),
    (lambda: started().start(), RuntimeError),
    (lambda: started().calc_probabilities(), RuntimeError),
    (lambda: started().finish({"1": 5}), ValueError),  # narrower than num_bits
    (lambda: started().finish({"12": 5}), ValueError),
    (lambda: started().finish({"01": 5.0}), TypeError),
    (lambda: Topology([0, 1], [[0, 1, "C0"]]), TypeError),
    (lambda: Topology([0, 1], [(0, 1, 2)]), TypeError),
    (lambda: Device("d", [0], "topology"), TypeError),
    (lambda: Instruction.from_standard_gate("RZ"), TypeError),
])
def test_misuse_raises(misuse, error):
    with pytest.raises(error):
        misuse()


def test_device_records_topology_device_and_native_gates():
    topology = Topology([0, 1, 2, 3, 4], [(0, 1, "C0"), (1, 2, "C1")])
    device = Device("norvale-ka", [0, 1, 2, 3, 4], topology)
    gates = [Instruction.from_standard_gate(getattr(StandardGate, name))
             for name in ("RZ", "X2P", "Phase", "FSIM")]
    device.native_gates = gates
    journal = list(vemra.journal)

    assert topology.calls == [("__init__", ([0, 1, 2, 3, 4], [(0, 1, "C0"), (1, 2, "C1")]))]
    assert device.calls == [("__init__", ("norvale-ka", [0, 1, 2, 3, 4], topology)),
                            ("native_gates", (gates,))]
    assert device.native_gates == [Instruction.from_standard_gate(StandardGate.RZ),
                                   Instruction.from_standard_gate(StandardGate.X2P),
                                   Instruction.from_standard_gate(StandardGate.Phase),
                                   Instruction.from_standard_gate(StandardGate.FSIM)]
    assert [(cls, call) for cls, call, _ in journal[:6]] == [
        ("Topology", "__init__"), ("Device", "__init__"),
        ("Instruction", "from_standard_gate"), ("Instruction", "from_standard_gate"),
        ("Instruction", "from_standard_gate"), ("Instruction", "from_standard_gate")]
    assert journal[6:] == [("Device", "native_gates", (gates,))]


def test_standard_gates_are_the_36_codes_in_order():
    assert [g.value for g in StandardGate] == list(range(36))
    assert (StandardGate.I.value, StandardGate.GPhase.value, StandardGate.FSIM.value) == (0, 27, 35)


def test_tracing_journals_imports_and_lookups_only_inside_the_block():
    import builtins
    import sys

    original_import = builtins.__import__
    vemra.device.Topology  # untraced: not journalled
    with vemra.tracing():
        __import__("vemra.device")
        device_module = sys.modules["vemra.device"]
        __import__("json")  # not a vemra module
        device_module.Device
        device_module._check  # private names are not journalled
        gate = getattr(StandardGate, "CZ")
        StandardGate.__members__
    StandardGate.RZ
    assert builtins.__import__ is original_import
    assert gate is StandardGate.CZ
    assert vemra.journal == [("import", "vemra.device", ()),
                             ("vemra.device", "getattr", ("Device",)),
                             ("StandardGate", "getattr", ("CZ",))]
