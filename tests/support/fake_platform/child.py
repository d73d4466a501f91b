"""Entry of the server process that FakePlatform starts.

Prints {"port": ..., "control_port": ...} as one JSON line once it serves,
and ends on a shutdown request or when its standard input (held by the
parent) ends.
"""

import argparse
import atexit
import json
import os
import sys
import threading

from fake_platform.server import start_servers


def exit_when_stopped(platform):
    platform.stopped.wait()
    # A thread may still block on stdin, which a normal interpreter shutdown
    # cannot get past: run the exit handlers (certificate files) and leave.
    atexit._run_exitfuncs()
    sys.stdout.flush()
    os._exit(0)


def exit_with_stdin(platform):
    def watch():
        sys.stdin.buffer.read()
        platform.stop()
    threading.Thread(target=watch, name="stdin-watch", daemon=True).start()


def main(argv=None):
    parser = argparse.ArgumentParser(description="fake platform server process")
    parser.add_argument("--chain", required=True)
    parser.add_argument("--key", required=True)
    args = parser.parse_args(argv)
    platform, control = start_servers(args.chain, args.key)
    exit_with_stdin(platform)
    print(json.dumps({"port": platform.port, "control_port": control.port}), flush=True)
    exit_when_stopped(platform)


if __name__ == "__main__":
    main()
