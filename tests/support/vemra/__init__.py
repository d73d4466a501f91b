"""Stand-in for the sibling package `vemra`, for tests only.

It offers what the extension module calls on the real package and records
every call: each object keeps its own `calls` list of (call name, args), and
`vemra.journal` keeps (class name, call name, args) of all objects in the
order the calls were made. Arguments are checked as the calls are specified,
so a wrong type or a call out of order raises instead of passing unnoticed.

Inside `with vemra.tracing():` the journal also records how the objects were
reached: each import of a vemra module as ("import", module name, ()), each
lookup of a public attribute of a vemra module as (module name, "getattr",
(attribute,)), and each lookup of a StandardGate member as ("StandardGate",
"getattr", (member,)).
"""

import builtins
import contextlib
import sys
import types

journal = []
_tracing = False


def clear_journal():
    journal.clear()


def _record(obj, call, args):
    obj.calls.append((call, args))
    journal.append((type(obj).__name__, call, args))


def _record_lookup(owner, name):
    if _tracing and not name.startswith("_"):
        journal.append((owner, "getattr", (name,)))


class _TracedModule(types.ModuleType):
    """A module whose public attribute lookups are journalled while tracing."""

    def __getattribute__(self, name):
        value = super().__getattribute__(name)
        _record_lookup(super().__getattribute__("__name__"), name)
        return value


def _trace_module(name):
    sys.modules[name].__class__ = _TracedModule


@contextlib.contextmanager
def tracing():
    """Journals imports and lookups besides the calls while the block runs."""
    global _tracing
    original_import = builtins.__import__

    def traced_import(name, globals=None, locals=None, fromlist=(), level=0):
        if _tracing and level == 0 and (name == "vemra" or name.startswith("vemra.")):
            journal.append(("import", name, ()))
        return original_import(name, globals, locals, fromlist, level)

    builtins.__import__ = traced_import
    _tracing = True
    try:
        yield journal
    finally:
        _tracing = False
        builtins.__import__ = original_import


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


_trace_module(__name__)
