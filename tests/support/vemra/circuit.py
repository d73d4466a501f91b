"""vemra.circuit stand-in: StandardGate and Instruction.from_standard_gate."""

import enum

import vemra
from vemra import _check, _record, _trace_module

GATE_NAMES = (
    "I", "H", "RX", "RXX", "RXY", "RY", "RYY", "RZ", "RZX", "RZZ", "S", "SDG", "SWAP", "T",
    "TDG", "U", "X", "XY", "X2P", "X2M", "XY2P", "XY2M", "Y", "Y2P", "Y2M", "Z", "Phase",
    "GPhase", "CX", "CCX", "CY", "CZ", "CRX", "CRY", "CRZ", "FSIM",
)



class _TracedEnumType(enum.EnumType):
    """Journals the lookup of a member by name while tracing."""

    def __getattribute__(cls, name):
        value = super().__getattribute__(name)
        if name in GATE_NAMES:
            vemra._record_lookup(super().__getattribute__("__name__"), name)
        return value


class _GateEnum(enum.Enum, metaclass=_TracedEnumType):
    pass


StandardGate = _GateEnum("StandardGate", [(name, code) for code, name in enumerate(GATE_NAMES)],
                         module=__name__)


class Instruction:
    """An instruction made from a standard gate, compared by its gate."""

    def __init__(self, gate):
        self.gate = gate
        self.calls = []

    @classmethod
    def from_standard_gate(cls, gate):
        _check(isinstance(gate, StandardGate), TypeError,
               f"from_standard_gate needs a StandardGate, not {type(gate).__name__}")
        instruction = cls(gate)
        _record(instruction, "from_standard_gate", (gate,))
        return instruction

    def __eq__(self, other):
        return isinstance(other, Instruction) and other.gate == self.gate

    def __hash__(self):
        return hash(("Instruction", self.gate))

    def __repr__(self):
        return f"Instruction({self.gate.name})"


_trace_module(__name__)
