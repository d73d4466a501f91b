"""ConnectProxy: starts the proxy process (server.py) and drives it."""

import json
import os
import sys
from dataclasses import dataclass

from helper_process import HelperProcess, HelperProcessError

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
        self._child = None
        self.port = None

    def start(self):
        if self._child is None:
            # -I: the test's PYTHON* variables and site packages stay out of it.
            try:
                self._child = HelperProcess([sys.executable, "-I", SERVER], START_TIMEOUT)
            except HelperProcessError:
                raise ConnectProxyError("the proxy did not start") from None
            self.port = self._child.ready["port"]
        return self

    def alive(self):
        return self._child is not None and self._child.alive()

    def shutdown(self):
        """Ends the proxy process (it ends with its standard input) and waits for it."""
        if self._child is None:
            return
        self._child.stop(timeout=EXIT_TIMEOUT)
        self._child = None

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
        self._child.write_line(name)
        line = self._child.read_line(COMMAND_TIMEOUT)
        if not line:
            raise ConnectProxyError(f"no answer from the proxy to {name!r}")
        answer = json.loads(line)
        if "error" in answer:
            raise ConnectProxyError(answer["error"])
        return answer
