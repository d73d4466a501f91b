"""The fake platform's server: HTTPS on 127.0.0.1 with scripted replies and a
request log, plus a plain-HTTP control port for the test that drives it.

Runs in a process of its own (child.py, started by platform.py): the module
under test keeps the interpreter lock during most network calls, so a server
thread inside the test process would never get to answer.
"""

import fnmatch
import json
import socket
import ssl
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from fake_platform import http1
from fake_platform.wire import CLOSE_AFTER_HEAD, CLOSE_BEFORE_HEAD, Reply, Request

HOST = "127.0.0.1"
ALPN_OFFERED = ["h2", "http/1.1"]
HANDSHAKE_TIMEOUT = 10.0
MAX_CONTROL_WAIT = 60.0

UNSCRIPTED_STATUS = 404
UNSCRIPTED_MARK = "unscripted"


def unscripted_reply(head):
    return Reply.json({"fake_platform": UNSCRIPTED_MARK, "method": head.method,
                       "target": head.target}, status=UNSCRIPTED_STATUS)


class Routes:
    """Reply queues by (method, path). A path holding '*' is a pattern; an
    exact path wins over patterns, and a longer pattern over a shorter one.
    Each request takes the next reply of its queue; the last one repeats."""

    def __init__(self):
        self._queues = {}  # (method, path) -> [replies, next index]

    def set(self, method, path, replies):
        if replies:
            self._queues[(method, path)] = [list(replies), 0]
        else:
            self._queues.pop((method, path), None)

    def clear(self):
        self._queues.clear()

    def take(self, method, path):
        queue = self._queues.get((method, path)) or self._match_pattern(method, path)
        if queue is None:
            return None
        replies, index = queue
        queue[1] = index + 1
        return replies[min(index, len(replies) - 1)]

    def _match_pattern(self, method, path):
        patterns = [p for (m, p) in self._queues if m == method and "*" in p
                    and fnmatch.fnmatchcase(path, p)]
        if not patterns:
            return None
        return self._queues[(method, max(patterns, key=len))]


class PlatformServer:
    def __init__(self, chain_file, key_file, port=0):
        self._ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self._ctx.load_cert_chain(chain_file, key_file)
        self._ctx.set_alpn_protocols(ALPN_OFFERED)
        self._listener = socket.create_server((HOST, port))
        self.port = self._listener.getsockname()[1]
        self._lock = threading.Lock()
        self._arrived = threading.Condition(self._lock)
        self._routes = Routes()
        self._log = []
        self._next_conn = 1
        self._open = set()
        self._release = threading.Event()  # set when the test ends: stalls and delays stop
        self.stopped = threading.Event()

    def start(self):
        threading.Thread(target=self._accept_loop, name="accept", daemon=True).start()

    # The control operations.

    def script(self, method, path, replies):
        with self._lock:
            self._routes.set(method, path, replies)

    def reset(self):
        """Forget scripts and log, restart connection numbering, and end every
        open connection together with its stalls and delays."""
        with self._lock:
            self._routes.clear()
            self._log.clear()
            self._next_conn = 1
            released, self._release = self._release, threading.Event()
            sockets = list(self._open)
        released.set()
        for s in sockets:
            _abort(s)

    def log(self):
        with self._lock:
            return list(self._log)

    def wait(self, count, timeout):
        with self._arrived:
            ok = self._arrived.wait_for(lambda: len(self._log) >= count,
                                        min(timeout, MAX_CONTROL_WAIT))
            return ok, list(self._log)

    def stop(self):
        self.stopped.set()
        _abort(self._listener)
        self.reset()

    # Connections.

    def _accept_loop(self):
        while not self.stopped.is_set():
            try:
                sock, _ = self._listener.accept()
            except OSError:
                continue
            with self._lock:
                conn_id = self._next_conn
                self._next_conn += 1
                release = self._release
            threading.Thread(target=self._serve, args=(sock, conn_id, release),
                             name=f"conn-{conn_id}", daemon=True).start()

    def _serve(self, sock, conn_id, release):
        sock.settimeout(None)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        tls = rfile = None
        try:
            tls = self._ctx.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
            with self._lock:
                self._open.add(tls)
            if release.is_set():
                return
            tls.settimeout(HANDSHAKE_TIMEOUT)
            tls.do_handshake()
            tls.settimeout(None)
            alpn = tls.selected_alpn_protocol()
            rfile = tls.makefile("rb")
            while True:
                head = http1.read_head(rfile)
                if head is None:
                    return
                if head.has_token("Expect", "100-continue"):
                    tls.sendall(http1.CONTINUE)
                body = http1.read_body(rfile, head)
                with self._lock:
                    self._log.append(Request(
                        seq=len(self._log) + 1, conn=conn_id, alpn=alpn,
                        method=head.method, target=head.target, version=head.version,
                        headers=head.headers, body=body, time=head.time))
                    self._arrived.notify_all()
                    reply = self._routes.take(head.method, head.target.split("?", 1)[0])
                if reply is None:
                    reply = unscripted_reply(head)
                if not _send_reply(tls, reply, release) or head.wants_close():
                    return
        except (OSError, ValueError, http1.BadRequest):
            return  # the client went away, or the test ended the connection
        finally:
            if rfile is not None:
                rfile.close()
            if tls is not None:
                with self._lock:
                    self._open.discard(tls)
                tls.close()
            else:
                sock.close()


def _abort(sock):
    """Ends a connection from any thread, waking a thread blocked on it."""
    try:
        socket.socket.shutdown(sock, socket.SHUT_RDWR)
    except OSError:
        pass


def _send_reply(sock, reply, release):
    """Sends one reply with its scripted misbehaviour; False when the
    connection must close afterwards."""
    if reply.stall is not None:
        release.wait(reply.stall)
        return False
    if reply.close == CLOSE_BEFORE_HEAD:
        return False
    if reply.delay_head and release.wait(reply.delay_head):
        return False
    sock.sendall(http1.build_head(reply))
    if reply.close == CLOSE_AFTER_HEAD:
        return False
    if reply.delay_body and release.wait(reply.delay_body):
        return False
    if reply.chunk_size is None:
        sock.sendall(reply.body)
    else:
        for start in range(0, len(reply.body), reply.chunk_size):
            if start and reply.chunk_interval and release.wait(reply.chunk_interval):
                return False
            sock.sendall(reply.body[start:start + reply.chunk_size])
    return not any(n.lower() == "connection" and "close" in v.lower() for n, v in reply.headers)


class _ControlHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    platform = None  # set on the subclass made by ControlServer

    def log_message(self, format, *args):
        pass

    def _answer(self, value, status=200):
        body = json.dumps(value).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def _json_body(self):
        length = int(self.headers.get("Content-Length", "0"))
        return json.loads(self.rfile.read(length) or b"{}")

    def do_GET(self):
        if self.path == "/log":
            self._answer({"requests": [r.to_wire() for r in self.platform.log()]})
        else:
            self._answer({"error": f"unknown control path {self.path}"}, 404)

    def do_POST(self):
        args = self._json_body()
        platform = self.platform
        if self.path == "/script":
            replies = [Reply.from_wire(r) for r in args["replies"]]
            platform.script(args["method"], args["path"], replies)
            self._answer({})
        elif self.path == "/reset":
            platform.reset()
            self._answer({})
        elif self.path == "/wait":
            ok, log = platform.wait(int(args["count"]), float(args["timeout"]))
            self._answer({"ok": ok, "requests": [r.to_wire() for r in log]})
        elif self.path == "/shutdown":
            self._answer({})
            platform.stop()
        else:
            self._answer({"error": f"unknown control path {self.path}"}, 404)


class ControlServer:
    def __init__(self, platform, port=0):
        handler = type("ControlHandler", (_ControlHandler,), {"platform": platform})
        self._httpd = ThreadingHTTPServer((HOST, port), handler)
        self._httpd.daemon_threads = True
        self.port = self._httpd.server_address[1]

    def start(self):
        threading.Thread(target=self._httpd.serve_forever, name="control", daemon=True).start()


def start_servers(chain_file, key_file, port=0, control_port=0):
    platform = PlatformServer(chain_file, key_file, port)
    control = ControlServer(platform, control_port)
    platform.start()
    control.start()
    return platform, control
