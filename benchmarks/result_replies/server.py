"""The benchmark's platform: HTTPS on 127.0.0.1 in a process of its own,
answering the login, a submission and every result query, the latter with
the reply in the file it was given, over kept-alive connections.

    python3 server.py CHAIN KEY REPLY_FILE

Prints {"port": N} once it serves; ends when its standard input ends.
"""

import json
import socket
import ssl
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOGIN_PATH = "/ruvo-auth/oauth2/sdk/opnId"
SUBMIT_PATH = "/ruvo-quantum/sdk/experiment/submit"
RESULT_PATH = "/ruvo-quantum/sdk/experiment/result/find"


def _json(value):
    return json.dumps(value).encode("ascii")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    replies = {}

    def log_message(self, format, *args):
        pass

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", "0")))
        body = self.replies.get(self.path)
        if body is None:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def main():
    chain, key, reply_file = sys.argv[1:4]
    with open(reply_file, "rb") as f:
        Handler.replies = {
            LOGIN_PATH: _json({"code": 0, "data": {"access_token": "bench-token"}}),
            SUBMIT_PATH: _json({"code": 0, "data": {"query_ids": ["bench-task"]}}),
            RESULT_PATH: f.read(),
        }
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(chain, key)
    httpd = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    httpd.daemon_threads = True
    httpd.socket = context.wrap_socket(httpd.socket, server_side=True)
    httpd.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    print(json.dumps({"port": httpd.server_address[1]}), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
