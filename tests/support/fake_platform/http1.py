"""The HTTP/1.1 of the fake platform, written by hand so that the log keeps
headers exactly as received and replies can misbehave on purpose."""

import time
from dataclasses import dataclass
from http import HTTPStatus

MAX_LINE = 65536
MAX_HEADERS = 200


class BadRequest(Exception):
    pass


@dataclass
class RequestHead:
    method: str
    target: str
    version: str
    headers: list  # (name, value) as received, Latin-1
    time: float

    def values(self, name):
        lowered = name.lower()
        return [v for n, v in self.headers if n.lower() == lowered]

    def has_token(self, name, token):
        """Whether a comma-separated header such as Connection holds `token`."""
        return any(token in (part.strip().lower() for part in v.split(","))
                   for v in self.values(name))

    def wants_close(self):
        if self.has_token("Connection", "close"):
            return True
        return self.version == "HTTP/1.0" and not self.has_token("Connection", "keep-alive")


def _readline(rfile):
    line = rfile.readline(MAX_LINE + 1)
    if len(line) > MAX_LINE:
        raise BadRequest("line too long")
    return line


def read_head(rfile):
    """The next request head, or None when the client closed the connection."""
    line = _readline(rfile)
    while line in (b"\r\n", b"\n"):  # stray empty lines between requests
        line = _readline(rfile)
    if not line:
        return None
    arrived = time.monotonic()
    parts = line.rstrip(b"\r\n").split(b" ")
    if len(parts) != 3 or not parts[2].startswith(b"HTTP/"):
        raise BadRequest("malformed request line")
    method, target, version = (p.decode("latin-1") for p in parts)
    headers = []
    while True:
        line = _readline(rfile)
        if not line:
            raise BadRequest("connection closed inside the head")
        if line in (b"\r\n", b"\n"):
            break
        name, sep, value = line.rstrip(b"\r\n").partition(b":")
        if not sep or not name:
            raise BadRequest("malformed header line")
        headers.append((name.decode("latin-1"), value.strip(b" \t").decode("latin-1")))
        if len(headers) > MAX_HEADERS:
            raise BadRequest("too many headers")
    return RequestHead(method, target, version, headers, arrived)


def _read_exact(rfile, n):
    data = rfile.read(n)
    if len(data) != n:
        raise BadRequest("connection closed inside the body")
    return data


def read_body(rfile, head):
    if any("chunked" in v.lower() for v in head.values("Transfer-Encoding")):
        return _read_chunked(rfile)
    lengths = head.values("Content-Length")
    if not lengths:
        return b""
    try:
        length = int(lengths[0])
    except ValueError:
        raise BadRequest("bad Content-Length") from None
    if length < 0:
        raise BadRequest("bad Content-Length")
    return _read_exact(rfile, length)


def _read_chunked(rfile):
    body = bytearray()
    while True:
        size_line = _readline(rfile)
        try:
            size = int(size_line.split(b";", 1)[0].strip(), 16)
        except ValueError:
            raise BadRequest("bad chunk size") from None
        if size == 0:
            break
        body += _read_exact(rfile, size)
        _readline(rfile)  # CRLF after the chunk
    while _readline(rfile) not in (b"\r\n", b"\n", b""):  # trailers
        pass
    return bytes(body)


def reason_phrase(status):
    try:
        return HTTPStatus(status).phrase
    except ValueError:
        return ""


def build_head(reply):
    reason = reply.reason if reply.reason is not None else reason_phrase(reply.status)
    lines = [f"HTTP/1.1 {reply.status} {reason}"]
    names = {n.lower() for n, _ in reply.headers}
    lines += [f"{n}: {v}" for n, v in reply.headers]
    if "content-length" not in names and "transfer-encoding" not in names:
        lines.append(f"Content-Length: {len(reply.body)}")
    return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")


CONTINUE = b"HTTP/1.1 100 Continue\r\n\r\n"
