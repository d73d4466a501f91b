"""ConnectProxy: starts the proxy process (server.py) and drives it."""

import json
import os
import selectors
import subprocess
import sys
from dataclasses import dataclass

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "server.py")
HOST = "127.0.0.1"
START_TIMEOUT = 15.0
COMMAND_TIMEOUT = 10.0
EXIT_TIMEOUT = 10.0


class ConnectProxyError(RuntimeError):
    pass


@dataclass(frozen=True)
class ProxyRequest:
    """One request the proxy received, and the status it answered (None when
    the connection ended before an answer)."""
    line: str
    method: str
    target: str
    headers: list
    status: object

    def header(self, name):
        for key, value in self.headers:
            if key.lower() == name.lower():
                return value
        return None


class ConnectProxy:
    """A logging HTTP CONNECT proxy on loopback, in a process of its own.

        with ConnectProxy() as proxy:
            os.environ["HTTPS_PROXY"] = proxy.url
            ... make requests ...
            assert proxy.log() == ["127.0.0.1:4443"]
    """

    def __init__(self):
        self._proc = None
        self.port = None

    def start(self):
        if self.alive():
            return self
        if self._proc is not None:
            self.shutdown()
        # -I: the test's PYTHON* variables and site packages stay out of it.
        self._proc = subprocess.Popen([sys.executable, "-I", SERVER],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        ready = self._read_line(START_TIMEOUT)
        if not ready:
            self._kill()
            raise ConnectProxyError("the proxy did not start")
        self.port = json.loads(ready)["port"]
        return self

    def alive(self):
        return self._proc is not None and self._proc.poll() is None

    def shutdown(self):
        """Ends the proxy process (it ends with its standard input) and waits for it."""
        if self._proc is None:
            return
        try:
            self._proc.stdin.close()
        except OSError:
            pass
        try:
            self._proc.wait(timeout=EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self._kill()
        self._proc.stdout.close()
        self._proc = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.shutdown()

    @property
    def url(self):
        return f"http://{HOST}:{self.port}"

    def requests(self):
        """Every request received since the last reset, in arrival order."""
        return [ProxyRequest(**r) for r in self._command("log")["requests"]]

    def log(self):
        """The targets of the CONNECT requests received since the last reset."""
        return [r.target for r in self.requests() if r.method == "CONNECT"]

    def reset(self):
        """Forgets the log and ends every open tunnel."""
        self._command("reset")

    def _command(self, name):
        if not self.alive():
            raise ConnectProxyError("the proxy is not running")
        self._proc.stdin.write(name.encode() + b"\n")
        self._proc.stdin.flush()
        line = self._read_line(COMMAND_TIMEOUT)
        if not line:
            raise ConnectProxyError(f"no answer from the proxy to {name!r}")
        answer = json.loads(line)
        if "error" in answer:
            raise ConnectProxyError(answer["error"])
        return answer

    def _read_line(self, timeout):
        # One command, one line: nothing is ever left buffered behind it.
        with selectors.DefaultSelector() as selector:
            selector.register(self._proc.stdout, selectors.EVENT_READ)
            if not selector.select(timeout):
                return b""
        return self._proc.stdout.readline()

    def _kill(self):
        self._proc.kill()
        self._proc.wait()
