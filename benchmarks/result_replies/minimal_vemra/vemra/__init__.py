"""A minimal `vemra` for the result-reply benchmark: the calls the extension
module makes, without the stand-in's checks and journal, so that the
benchmark measures the reading of replies and not the checking of keys.
Both sides of the benchmark use it."""


class Qubit:
    __slots__ = ("index",)

    def __init__(self, index):
        self.index = index
