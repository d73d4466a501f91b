"""vemra.device stand-in: ExecutionResult, Topology and Device."""

from vemra import Qubit, _check, _is_int, _record, _trace_module
from vemra.circuit import Instruction

PENDING, RUNNING, COMPLETED = "pending", "running", "completed"


class ExecutionResult:
    """ExecutionResult(task_id, qubits, shots, num_bits, annotation), then
    start(), finish(counts) and calc_probabilities(), in that order."""

    def __init__(self, task_id, qubits, shots, num_bits, annotation):
        _check(isinstance(task_id, str), TypeError, "task_id must be a str")
        _check(isinstance(qubits, list) and all(isinstance(q, Qubit) for q in qubits),
               TypeError, "qubits must be a list of vemra.Qubit")
        _check(_is_int(shots) and shots >= 0, TypeError, "shots must be a non-negative int")
        _check(_is_int(num_bits) and num_bits >= 0, TypeError, "num_bits must be a non-negative int")
        _check(annotation is None or isinstance(annotation, str), TypeError,
               "annotation must be a str or None")
        self.task_id = task_id
        self.qubits = list(qubits)
        self.shots = shots
        self.num_bits = num_bits
        self.annotation = annotation
        self.status = PENDING
        self.counts = None
        self.probabilities = None
        self.calls = []
        _record(self, "__init__", (task_id, list(qubits), shots, num_bits, annotation))

    def start(self):
        _check(self.status == PENDING, RuntimeError, f"start() on a {self.status} result")
        self.status = RUNNING
        _record(self, "start", ())

    def finish(self, counts):
        _check(self.status == RUNNING, RuntimeError, f"finish() on a {self.status} result")
        _check(isinstance(counts, dict), TypeError, "counts must be a dict")
        for key, count in counts.items():
            _check(isinstance(key, str) and len(key) == self.num_bits and set(key) <= {"0", "1"},
                   ValueError, f"{key!r} is not a bit string of {self.num_bits} bits")
            _check(_is_int(count) and count >= 0, TypeError, f"count of {key!r} must be an int")
        self.counts = dict(counts)
        self.status = COMPLETED
        _record(self, "finish", (dict(counts),))

    def calc_probabilities(self):
        _check(self.status == COMPLETED, RuntimeError,
               f"calc_probabilities() on a {self.status} result")
        total = sum(self.counts.values())
        self.probabilities = {k: v / total for k, v in self.counts.items()} if total else {}
        _record(self, "calc_probabilities", ())

    def __repr__(self):
        return (f"ExecutionResult(task_id={self.task_id!r}, qubits={self.qubits!r}, "
                f"status={self.status!r}, counts={self.counts!r})")


class Topology:
    """Topology(qubits, couplings): qubit numbers and (qubit, qubit, coupler name) tuples."""

    def __init__(self, qubits, couplings):
        _check(isinstance(qubits, list) and all(_is_int(q) for q in qubits), TypeError,
               "qubits must be a list of int")
        _check(isinstance(couplings, list) and all(
            isinstance(c, tuple) and len(c) == 3 and _is_int(c[0]) and _is_int(c[1])
            and isinstance(c[2], str) for c in couplings), TypeError,
            "couplings must be a list of (int, int, str) tuples")
        self.qubits = list(qubits)
        self.couplings = list(couplings)
        self.calls = []
        _record(self, "__init__", (list(qubits), list(couplings)))


class Device:
    """Device(name, qubits, topology), with a writable `native_gates` list."""

    def __init__(self, name, qubits, topology):
        _check(isinstance(name, str), TypeError, "name must be a str")
        _check(isinstance(qubits, list) and all(_is_int(q) for q in qubits), TypeError,
               "qubits must be a list of int")
        _check(isinstance(topology, Topology), TypeError, "topology must be a vemra.device.Topology")
        self.name = name
        self.qubits = list(qubits)
        self.topology = topology
        self._native_gates = []
        self.calls = []
        _record(self, "__init__", (name, list(qubits), topology))

    @property
    def native_gates(self):
        return self._native_gates

    @native_gates.setter
    def native_gates(self, gates):
        _check(isinstance(gates, list) and all(isinstance(g, Instruction) for g in gates),
               TypeError, "native_gates must be a list of vemra.circuit.Instruction")
        self._native_gates = list(gates)
        _record(self, "native_gates", (list(gates),))


_trace_module(__name__)
