"""The proxy process that ConnectProxy starts: a logging HTTP CONNECT proxy on
127.0.0.1 that only tunnels to loopback targets.

Runs as a script of its own (`python3 -I server.py`, standard library only):
the module under test keeps the interpreter lock during its network calls,
so a proxy thread inside the test process would never get to relay.

Prints {"port": N} as one JSON line once it listens, then answers commands
read from standard input, one JSON line each:
    log    -> {"requests": [{"line", "method", "target", "headers", "status"}, ...]}
    reset  -> {}  (forgets the log and ends every open tunnel)
It ends when its standard input ends, so it never outlives the test process.
"""

import json
import os
import socket
import sys
import threading

HOST = "127.0.0.1"
LOOPBACK_TARGETS = {"127.0.0.1", "localhost"}
MAX_HEAD_BYTES = 16 * 1024
HEAD_TIMEOUT = 10.0     # for the request head to arrive
CONNECT_TIMEOUT = 5.0   # for the target to accept
IDLE_TIMEOUT = 60.0     # a tunnel silent this long in one direction is ended
CHUNK = 64 * 1024

ESTABLISHED = b"HTTP/1.1 200 Connection established\r\n\r\n"
REASONS = {400: "Bad Request", 403: "Forbidden", 405: "Method Not Allowed", 502: "Bad Gateway"}


class BadHead(Exception):
    pass


def read_head(sock):
    """The request head (without its blank line) and any bytes after it."""
    data = b""
    while b"\r\n\r\n" not in data:
        if len(data) > MAX_HEAD_BYTES:
            raise BadHead("head too long")
        chunk = sock.recv(4096)
        if not chunk:
            raise BadHead("connection closed in the head")
        data += chunk
    head, rest = data.split(b"\r\n\r\n", 1)
    return head.decode("latin-1"), rest


def parse_head(head):
    line, *header_lines = head.split("\r\n")
    headers = []
    for text in header_lines:
        name, sep, value = text.partition(":")
        if sep:
            headers.append([name.strip(), value.strip()])
    parts = line.split(" ")
    well_formed = len(parts) == 3 and parts[2] in ("HTTP/1.0", "HTTP/1.1")
    method = parts[0] if well_formed else ""
    target = parts[1] if well_formed else ""
    return {"line": line, "method": method, "target": target, "headers": headers, "status": None}


def loopback_address(target):
    """(host, port) for a loopback 'host:port', else None."""
    host, sep, port = target.rpartition(":")
    if not sep or host not in LOOPBACK_TARGETS or not port.isdigit():
        return None
    number = int(port)
    return (host, number) if 0 < number < 65536 else None


def refusal(entry):
    """The status refusing the request, or None when it may be tunnelled."""
    if not entry["method"]:
        return 400
    if entry["method"] != "CONNECT":
        return 405
    if loopback_address(entry["target"]) is None:
        return 403
    return None


def status_reply(status):
    head = f"HTTP/1.1 {status} {REASONS[status]}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
    return head.encode()


def abort(sock):
    """Ends a connection from any thread, waking a thread blocked on it."""
    try:
        sock.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass


def no_delay(sock):
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)


class Proxy:
    def __init__(self):
        self._listener = socket.create_server((HOST, 0))
        self.port = self._listener.getsockname()[1]
        self._lock = threading.Lock()
        self._log = []
        self._open = set()

    def start(self):
        threading.Thread(target=self._accept_loop, name="accept", daemon=True).start()

    def log(self):
        with self._lock:
            return [dict(entry) for entry in self._log]

    def reset(self):
        with self._lock:
            self._log.clear()
            sockets = list(self._open)
        for s in sockets:
            abort(s)

    def _accept_loop(self):
        while True:
            try:
                sock, _ = self._listener.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(sock,), daemon=True).start()

    def _track(self, *sockets):
        with self._lock:
            self._open.update(sockets)

    def _untrack(self, *sockets):
        with self._lock:
            self._open.difference_update(sockets)

    def _serve(self, client):
        upstream = None
        self._track(client)
        try:
            no_delay(client)
            client.settimeout(HEAD_TIMEOUT)
            head, rest = read_head(client)
            entry = parse_head(head)
            # Logged before the answer, so a client that got through has been logged.
            with self._lock:
                self._log.append(entry)
            status = refusal(entry)
            if status is None:
                try:
                    upstream = socket.create_connection(loopback_address(entry["target"]),
                                                        timeout=CONNECT_TIMEOUT)
                except OSError:
                    status = 502
            if status is not None:
                entry["status"] = status
                client.sendall(status_reply(status))
                return
            self._track(upstream)
            no_delay(upstream)
            entry["status"] = 200
            client.sendall(ESTABLISHED)
            if rest:
                upstream.sendall(rest)
            relay(client, upstream)
        except (OSError, BadHead):
            return
        finally:
            for s in (client, upstream):
                if s is not None:
                    self._untrack(s)
                    s.close()


def relay(a, b):
    """Copies bytes both ways until either side closes, then ends both."""
    a.settimeout(IDLE_TIMEOUT)
    b.settimeout(IDLE_TIMEOUT)

    def pump(src, dst):
        try:
            while True:
                data = src.recv(CHUNK)
                if not data:
                    break
                dst.sendall(data)
        except OSError:
            pass
        finally:
            abort(a)
            abort(b)

    other = threading.Thread(target=pump, args=(b, a), daemon=True)
    other.start()
    pump(a, b)
    other.join()


def answer(value):
    sys.stdout.write(json.dumps(value) + "\n")
    sys.stdout.flush()


def main():
    proxy = Proxy()
    proxy.start()
    answer({"port": proxy.port})
    for line in sys.stdin:
        command = line.strip()
        if command == "log":
            answer({"requests": proxy.log()})
        elif command == "reset":
            proxy.reset()
            answer({})
        else:
            answer({"error": f"unknown command {command!r}"})
    # Standard input ended: the test process is gone or done with us.
    proxy.reset()
    os._exit(0)


if __name__ == "__main__":
    main()
