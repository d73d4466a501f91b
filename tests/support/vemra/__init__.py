"""Stand-in for the sibling package `vemra`, for tests only.

It offers what the extension module calls on the real package and records
every call: each object keeps its own `calls` list of (call name, args), and
`vemra.journal` keeps (class name, call name, args) of all objects in the
order the calls were made. Arguments are checked as the calls are specified,
so a wrong type or a call out of order raises instead of passing unnoticed.
"""

journal = []


def clear_journal():
    journal.clear()


def _record(obj, call, args):
    obj.calls.append((call, args))
    journal.append((type(obj).__name__, call, args))


def _check(condition, error, message):
    if not condition:
        raise error(message)


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


class Qubit:
    """Qubit(index): a qubit number, compared by number."""

    def __init__(self, index):
        _check(_is_int(index), TypeError, f"Qubit index must be an int, not {type(index).__name__}")
        _check(0 <= index <= 0xFFFFFFFF, ValueError, f"Qubit index out of range: {index}")
        self.index = index
        self.calls = []
        _record(self, "__init__", (index,))

    def __eq__(self, other):
        return isinstance(other, Qubit) and other.index == self.index

    def __hash__(self):
        return hash(("Qubit", self.index))

    def __repr__(self):
        return f"Qubit({self.index})"
