"""HelperProcess: a test server in a process of its own.

The module under test keeps the interpreter lock during its network calls, so
servers it talks to run in other processes. Each prints one JSON line once it
serves and ends when its standard input ends, so it never outlives the test
process that holds the other end.
"""

import json
import selectors
import subprocess


class HelperProcessError(RuntimeError):
    pass


class HelperProcess:
    def __init__(self, argv, start_timeout, env=None):
        """Starts `argv` and waits up to `start_timeout` seconds for its ready
        line, kept as `ready` (parsed); HelperProcessError when none comes."""
        self._proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      env=env)
        line = self.read_line(start_timeout)
        if not line:
            self.stop(timeout=0)
            raise HelperProcessError(f"{argv[-1]} did not start")
        self.ready = json.loads(line)

    def alive(self):
        return self._proc.poll() is None

    def write_line(self, text):
        self._proc.stdin.write(text.encode("utf-8") + b"\n")
        self._proc.stdin.flush()

    def read_line(self, timeout):
        """The next line of its output, or b"" when none comes within `timeout`
        seconds. The processes answer one line at a time, so nothing waits in
        the stream's buffer unseen by the selector."""
        with selectors.DefaultSelector() as selector:
            selector.register(self._proc.stdout, selectors.EVENT_READ)
            if not selector.select(timeout):
                return b""
        return self._proc.stdout.readline()

    def stop(self, timeout):
        """Ends its standard input, waits up to `timeout` seconds for it to
        end, then kills it."""
        try:
            self._proc.stdin.close()
        except OSError:
            pass
        try:
            self._proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self._proc.kill()
            self._proc.wait()
        self._proc.stdout.close()
