"""Runs a fake platform in the foreground with the default script.

    PYTHONPATH=tests/support python3 -m fake_platform [--port N]

Prints "domain 127.0.0.1:PORT", "ca_file PATH" and "control URL", one per
line, then serves until SIGINT or SIGTERM (with --exit-with-stdin also when
its standard input ends, so that a parent that dies takes it along).
"""

import argparse
import signal

from fake_platform.certs import test_certificates
from fake_platform.child import exit_when_stopped, exit_with_stdin
from fake_platform.demo_script import default_routes
from fake_platform.server import HOST, start_servers


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m fake_platform", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=0, help="HTTPS port (default: any free one)")
    parser.add_argument("--exit-with-stdin", action="store_true",
                        help="also stop when standard input ends")
    args = parser.parse_args(argv)

    certs = test_certificates()
    platform, control = start_servers(certs.chain_file, certs.key_file, port=args.port)
    for method, path, replies in default_routes():
        platform.script(method, path, replies)

    print(f"domain {HOST}:{platform.port}")
    print(f"ca_file {certs.ca_file}")
    print(f"control http://{HOST}:{control.port}", flush=True)

    signal.signal(signal.SIGTERM, lambda *_: platform.stop())
    signal.signal(signal.SIGINT, lambda *_: platform.stop())
    if args.exit_with_stdin:
        exit_with_stdin(platform)
    exit_when_stopped(platform)


if __name__ == "__main__":
    main()
