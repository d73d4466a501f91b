"""What travels between a test and the fake platform: scripted replies and
logged requests, with their JSON form for the control channel."""

import base64
import json
from dataclasses import dataclass, field
from typing import Optional
from urllib.parse import parse_qsl

# A stalled reply holds its connection at most this long unless the test ends
# (reset or shutdown) first; longer than the client's own time limits.
DEFAULT_STALL_BOUND = 120.0

CLOSE_BEFORE_HEAD = "before_head"
CLOSE_AFTER_HEAD = "after_head"
_CLOSE_MODES = (None, CLOSE_BEFORE_HEAD, CLOSE_AFTER_HEAD)


def _b64(data):
    return base64.b64encode(data).decode("ascii")


def _unb64(text):
    return base64.b64decode(text.encode("ascii"))


@dataclass
class Reply:
    """One scripted answer.

    headers: ordered (name, value) pairs, duplicates allowed. Content-Length
    is added when neither it nor Transfer-Encoding is given.
    reason: the status line's phrase; None takes the registered phrase (empty
    for an unregistered status).
    delay_head: seconds to wait before the head is sent.
    delay_body: seconds to wait between the head and the body.
    chunk_size, chunk_interval: send the body in pieces of chunk_size bytes
    with chunk_interval seconds between them (a slow body).
    stall: when set, never answer; hold the connection this many seconds (or
    until the test resets or shuts the platform down), then close it.
    close: CLOSE_BEFORE_HEAD closes the connection without any reply;
    CLOSE_AFTER_HEAD sends the head and closes without the body.
    """

    status: int = 200
    body: bytes = b""
    headers: tuple = ()
    reason: Optional[str] = None
    delay_head: float = 0.0
    delay_body: float = 0.0
    chunk_size: Optional[int] = None
    chunk_interval: float = 0.0
    stall: Optional[float] = None
    close: Optional[str] = None

    def __post_init__(self):
        if isinstance(self.body, str):
            self.body = self.body.encode("utf-8")
        self.headers = tuple((str(n), str(v)) for n, v in self.headers)
        if self.close not in _CLOSE_MODES:
            raise ValueError(f"close must be one of {_CLOSE_MODES}, not {self.close!r}")
        if self.chunk_size is not None and self.chunk_size <= 0:
            raise ValueError("chunk_size must be positive")

    @classmethod
    def json(cls, value, status=200, headers=(), **behaviour):
        """A reply whose body is `value` as JSON, with Content-Type set."""
        body = json.dumps(value).encode("utf-8")
        return cls(status=status, body=body,
                   headers=(("Content-Type", "application/json"),) + tuple(headers),
                   **behaviour)

    @classmethod
    def stalled(cls, bound=DEFAULT_STALL_BOUND):
        """Never answers; the connection is held until the test ends or `bound`."""
        return cls(stall=bound)

    @classmethod
    def dropped(cls):
        """Closes the connection without sending anything."""
        return cls(close=CLOSE_BEFORE_HEAD)

    def to_wire(self):
        wire = {
            "status": self.status,
            "body": _b64(self.body),
            "headers": [list(h) for h in self.headers],
            "reason": self.reason,
            "delay_head": self.delay_head,
            "delay_body": self.delay_body,
            "chunk_size": self.chunk_size,
            "chunk_interval": self.chunk_interval,
            "stall": self.stall,
            "close": self.close,
        }
        return wire

    @classmethod
    def from_wire(cls, wire):
        fields = dict(wire)
        fields["body"] = _unb64(fields["body"])
        fields["headers"] = tuple(tuple(h) for h in fields["headers"])
        return cls(**fields)


def as_reply(value):
    """A Reply as it is; a dict or list as a 200 JSON reply."""
    if isinstance(value, Reply):
        return value
    if isinstance(value, (dict, list)):
        return Reply.json(value)
    raise TypeError(f"a scripted reply is a Reply, dict or list, not {type(value).__name__}")


@dataclass
class Request:
    """One request as the platform received it.

    headers keep the received order and the names' received case; values are
    the bytes as sent, read as Latin-1. body is the raw body (de-chunked when
    the client sent it chunked). time is time.monotonic() of the server process
    when the request line arrived; on Linux that clock is shared by all
    processes, so it compares with the test's own time.monotonic().
    """

    seq: int
    conn: int
    alpn: Optional[str]
    method: str
    target: str
    version: str
    headers: list = field(default_factory=list)
    body: bytes = b""
    time: float = 0.0

    @property
    def path(self):
        return self.target.split("?", 1)[0]

    def header(self, name):
        """The first value of header `name` (any case), or None."""
        values = self.header_values(name)
        return values[0] if values else None

    def header_values(self, name):
        lowered = name.lower()
        return [v for n, v in self.headers if n.lower() == lowered]

    @property
    def header_names(self):
        return [n for n, _ in self.headers]

    def json(self):
        return json.loads(self.body)

    def form(self):
        """The body as form pairs, in order."""
        return parse_qsl(self.body.decode("ascii"), keep_blank_values=True, strict_parsing=True)

    def to_wire(self):
        return {
            "seq": self.seq, "conn": self.conn, "alpn": self.alpn,
            "method": self.method, "target": self.target, "version": self.version,
            "headers": [list(h) for h in self.headers],
            "body": _b64(self.body), "time": self.time,
        }

    @classmethod
    def from_wire(cls, wire):
        fields = dict(wire)
        fields["headers"] = [tuple(h) for h in fields["headers"]]
        fields["body"] = _unb64(fields["body"])
        return cls(**fields)
