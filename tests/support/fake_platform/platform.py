"""FakePlatform: starts the fake platform's server process and drives it."""

import http.client
import json
import os
import ssl
import sys
import threading

from fake_platform.certs import test_certificates
from fake_platform.server import HOST
from fake_platform.wire import Request, as_reply
from helper_process import HelperProcess, HelperProcessError

SUPPORT_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
START_TIMEOUT = 15.0
CONTROL_TIMEOUT = 70.0  # above the longest wait the server grants


class FakePlatformError(RuntimeError):
    pass


class FakePlatform:
    """A fake Norvale platform in a separate process.

        with FakePlatform() as fp:
            fp.script("POST", LOGIN_PATH, login_reply("tok"))
            ... run the client against fp.domain with fp.env() or SSL_CERT_FILE=fp.ca_file ...
            assert fp.requests()[0].form() == [...]
    """

    def __init__(self, certs=None):
        """`certs`: the server's certificate files (certs.issue_certificate);
        the shared test certificate when None."""
        certs = certs or test_certificates()
        self.ca_file = certs.ca_file
        self._certs = certs
        self._child = None
        self.port = None
        self.control_port = None

    # Life cycle.

    def start(self):
        """Starts the server process; restarts it (on a new port) when it ended."""
        if self.alive():
            return self
        if self._child is not None:
            self.shutdown()
        try:
            self._child = HelperProcess(
                [sys.executable, "-m", "fake_platform.child",
                 "--chain", self._certs.chain_file, "--key", self._certs.key_file],
                START_TIMEOUT, env=_child_env())
        except HelperProcessError:
            raise FakePlatformError("the fake platform did not start") from None
        ports = self._child.ready
        self.port, self.control_port = ports["port"], ports["control_port"]
        return self

    def alive(self):
        return self._child is not None and self._child.alive()

    def shutdown(self):
        """Stops the server process; waits for it to end."""
        if self._child is None:
            return
        if self.alive():
            try:
                self._control("POST", "/shutdown")
            except (OSError, FakePlatformError):
                pass
        self._child.stop(timeout=10)  # the server also stops at the end of its stdin
        self._child = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.shutdown()

    # Where the client finds it.

    @property
    def host(self):
        return HOST

    @property
    def domain(self):
        return f"{HOST}:{self.port}"

    @property
    def base_url(self):
        return f"https://{self.domain}"

    def env(self, **extra):
        """A copy of os.environ with SSL_CERT_FILE set to the test CA."""
        environ = dict(os.environ)
        environ["SSL_CERT_FILE"] = self.ca_file
        environ.update(extra)
        return environ

    def ssl_context(self):
        """A client context that trusts the test CA (and verifies as usual)."""
        return ssl.create_default_context(cafile=self.ca_file)

    # Control.

    def script(self, method, path, *replies):
        """Replies for `method` and `path` (a '*' in the path makes it a
        pattern), used in order, the last repeating. No replies removes the
        script for that key. Dicts and lists stand for 200 JSON replies."""
        self._control("POST", "/script", {
            "method": method, "path": path,
            "replies": [as_reply(r).to_wire() for r in replies]})

    def script_routes(self, routes):
        """Several scripts at once: (method, path, [replies]) triples."""
        for method, path, replies in routes:
            self.script(method, path, *replies)

    def reset(self):
        """Clears scripts and log and ends every open connection."""
        self._control("POST", "/reset")

    def requests(self):
        return [Request.from_wire(r) for r in self._control("GET", "/log")["requests"]]

    def wait_for(self, count, timeout=5.0):
        """The log once it holds at least `count` requests; TimeoutError
        when that takes longer than `timeout` seconds."""
        answer = self._control("POST", "/wait", {"count": count, "timeout": timeout})
        log = [Request.from_wire(r) for r in answer["requests"]]
        if not answer["ok"]:
            seen = ", ".join(f"{r.method} {r.target}" for r in log) or "none"
            raise TimeoutError(f"{count} requests expected within {timeout} s; got {len(log)}: {seen}")
        return log

    def reset_from_thread(self, after, timeout=30.0):
        """Starts a thread that resets the platform once the log holds `after`
        requests, which ends every reply held back, and returns the thread;
        its `done` event is set once the reset is made. A reset that comes
        while a call still waits for its reply shows that the call let other
        Python threads run."""
        done = threading.Event()

        def reset_when_due():
            self.wait_for(after, timeout)
            self.reset()
            done.set()

        thread = threading.Thread(target=reset_when_due, daemon=True)
        thread.done = done
        thread.start()
        return thread

    def _control(self, method, path, payload=None):
        if not self.alive():
            raise FakePlatformError("the fake platform is not running")
        conn = http.client.HTTPConnection(HOST, self.control_port, timeout=CONTROL_TIMEOUT)
        try:
            body = None if payload is None else json.dumps(payload).encode("utf-8")
            headers = {} if body is None else {"Content-Type": "application/json"}
            conn.request(method, path, body=body, headers=headers)
            reply = conn.getresponse()
            data = json.loads(reply.read() or b"{}")
        finally:
            conn.close()
        if reply.status != 200:
            raise FakePlatformError(f"control {method} {path}: {reply.status} {data}")
        return data


def _child_env():
    environ = dict(os.environ)
    paths = [SUPPORT_DIR] + [p for p in environ.get("PYTHONPATH", "").split(os.pathsep) if p]
    environ["PYTHONPATH"] = os.pathsep.join(paths)
    return environ
