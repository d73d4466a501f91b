"""vemra.circuit stand-in: StandardGate and Instruction.from_standard_gate."""

import enum

from vemra import _check, _record

GATE_NAMES = (
    "I", "H", "RX", "RXX", "RXY", "RY", "RYY", "RZ", "RZX", "RZZ", "S", "SDG", "SWAP", "T",
    "TDG", "U", "X", "XY", "X2P", "X2M", "XY2P", "XY2M", "Y", "Y2P", "Y2M", "Z", "Phase",
    "GPhase", "CX", "CCX", "CY", "CZ", "CRX", "CRY", "CRZ", "FSIM",
)

StandardGate = enum.Enum("StandardGate", [(name, code) for code, name in enumerate(GATE_NAMES)],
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
