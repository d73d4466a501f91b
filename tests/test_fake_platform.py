import http.client
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time

import pytest

from fake_platform import (
    CLOSE_AFTER_HEAD, CONFIG_PATTERN, LOGIN_PATH, UNSCRIPTED_MARK, UNSCRIPTED_STATUS,
    FakePlatform, FakePlatformError, Reply, config_path, shot_rows)
from fake_platform.demo_script import DEMO_TOKEN
from fake_platform.platform import SUPPORT_DIR


def connect(fp, alpn=None, timeout=5.0):
    context = fp.ssl_context()
    if alpn:
        context.set_alpn_protocols(alpn)
    return http.client.HTTPSConnection(fp.host, fp.port, context=context, timeout=timeout)


def fetch(fp, method, path, body=None):
    conn = connect(fp)
    try:
        conn.request(method, path, body=body)
        reply = conn.getresponse()
        return reply.status, reply.reason, reply.read()
    finally:
        conn.close()


CLIENT = """
import http.client, ssl, sys
conn = http.client.HTTPSConnection(sys.argv[1], int(sys.argv[2]),
                                   context=ssl.create_default_context(), timeout=5)
try:
    conn.request("GET", "/hello")
    print(conn.getresponse().read().decode())
except ssl.SSLCertVerificationError as e:
    print("verify failed:", e.verify_message)
"""


@pytest.mark.parametrize("host", ["127.0.0.1", "localhost"])
def test_tls_is_verified_against_the_test_ca(fake_platform, host):
    fake_platform.script("GET", "/hello", Reply(body=b"hello"))

    def run(environ):
        return subprocess.run([sys.executable, "-c", CLIENT, host, str(fake_platform.port)],
                              env=environ, capture_output=True, text=True, timeout=30).stdout.strip()

    # The fixture set SSL_CERT_FILE for this test; a client honouring it succeeds.
    assert os.environ["SSL_CERT_FILE"] == fake_platform.ca_file
    assert run(dict(os.environ)) == "hello"
    without = {k: v for k, v in os.environ.items() if k not in ("SSL_CERT_FILE", "SSL_CERT_DIR")}
    assert run(without).startswith("verify failed:")


def test_replies_are_used_in_order_and_the_last_repeats(fake_platform):
    fake_platform.script("POST", "/q", Reply(201, b"a"), Reply(202, b"b"), {"c": 3})
    got = [fetch(fake_platform, "POST", "/q", b"x")[::2] for _ in range(5)]
    assert got == [(201, b"a"), (202, b"b"), (200, b'{"c": 3}'), (200, b'{"c": 3}'),
                   (200, b'{"c": 3}')]

    fake_platform.script("POST", "/q", Reply(204), Reply(205))  # a new script starts over
    assert [fetch(fake_platform, "POST", "/q")[0] for _ in range(2)] == [204, 205]


def test_patterns_exact_paths_and_unscripted_requests(fake_platform):
    fake_platform.script("GET", CONFIG_PATTERN, Reply(body=b"any device"))
    fake_platform.script("GET", config_path("norvale-ka"), Reply(body=b"ka"))

    assert fetch(fake_platform, "GET", config_path("norvale-ka"))[2] == b"ka"
    assert fetch(fake_platform, "GET", config_path("norvale-kd") + "?x=1")[2] == b"any device"
    for method, path in [("POST", config_path("norvale-ka")), ("GET", "/elsewhere")]:
        status, _, body = fetch(fake_platform, method, path)
        assert status == UNSCRIPTED_STATUS
        assert json.loads(body) == {"fake_platform": UNSCRIPTED_MARK, "method": method,
                                    "target": path}


def test_status_line_headers_and_reason_are_sent_as_scripted(fake_platform):
    fake_platform.script("GET", "/a", Reply(599, b"{}", headers=[("Retry-After", "2"),
                                                               ("X-Dup", "1"), ("X-Dup", "2")]))
    fake_platform.script("GET", "/b", Reply(503, reason="Try Later"))
    conn = connect(fake_platform)
    conn.request("GET", "/a")
    reply = conn.getresponse()
    assert (reply.status, reply.reason, reply.read()) == (599, "", b"{}")
    assert reply.getheaders()[:3] == [("Retry-After", "2"), ("X-Dup", "1"), ("X-Dup", "2")]
    assert fetch(fake_platform, "GET", "/b")[:2] == (503, "Try Later")


def test_log_records_connections_headers_and_bodies(fake_platform):
    fake_platform.script("POST", "/p", Reply(body=b"ok"))
    first = connect(fake_platform)
    for body in (b"\xff\x00raw", b"grant_type=openId&openId=a+b%26"):
        first.putrequest("POST", "/p?v=1", skip_host=True, skip_accept_encoding=True)
        for name, value in [("host", "example"), ("basictoken", "t"), ("X-Dup", "1"),
                            ("Authorization", "Bearer t"), ("X-Dup", "2"),
                            ("Content-Length", str(len(body)))]:
            first.putheader(name, value)
        first.endheaders(body)
        assert first.getresponse().read() == b"ok"  # keep-alive: same connection
    second = connect(fake_platform, alpn=["http/1.1"])
    second.request("POST", "/p")
    second.getresponse().read()

    log = fake_platform.requests()
    assert [(r.seq, r.conn, r.alpn) for r in log] == [(1, 1, None), (2, 1, None), (3, 2, "http/1.1")]
    assert (log[0].method, log[0].target, log[0].path, log[0].version) == \
        ("POST", "/p?v=1", "/p", "HTTP/1.1")
    assert log[0].headers == [("host", "example"), ("basictoken", "t"), ("X-Dup", "1"),
                              ("Authorization", "Bearer t"), ("X-Dup", "2"),
                              ("Content-Length", "5")]
    assert log[0].header("authorization") == "Bearer t"
    assert log[0].header_values("x-dup") == ["1", "2"]
    assert log[0].body == b"\xff\x00raw"
    assert log[1].form() == [("grant_type", "openId"), ("openId", "a b&")]


def test_chunked_body_after_expect_continue(fake_platform):
    fake_platform.script("POST", "/big", Reply(body=b"done"))
    raw = socket.create_connection((fake_platform.host, fake_platform.port), timeout=5)
    with fake_platform.ssl_context().wrap_socket(raw, server_hostname="localhost") as tls:
        tls.sendall(b"POST /big HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                    b"Transfer-Encoding: chunked\r\n\r\n")
        assert tls.recv(100) == b"HTTP/1.1 100 Continue\r\n\r\n"
        tls.sendall(b"3\r\nabc\r\n2;ext=1\r\nde\r\n0\r\n\r\n")
        reply = http.client.HTTPResponse(tls)
        reply.begin()
        assert (reply.status, reply.read()) == (200, b"done")
    assert fake_platform.requests()[0].body == b"abcde"


@pytest.mark.parametrize("reply, phase, at_least", [
    (Reply(body=b"x", delay_head=0.3), "head", 0.3),
    (Reply(body=b"x", delay_body=0.3), "body", 0.3),
    (Reply(body=b"abcdef", chunk_size=2, chunk_interval=0.15), "body", 0.3),
])
def test_delays(fake_platform, reply, phase, at_least):
    fake_platform.script("GET", "/slow", reply)
    conn = connect(fake_platform)
    start = time.monotonic()
    conn.request("GET", "/slow")
    response = conn.getresponse()
    head_done = time.monotonic()
    assert response.read() == reply.body
    body_done = time.monotonic()
    # Counted from the request: the server's own clock for a body delay starts
    # when it sends the head, a moment before the client has read it.
    took = (head_done if phase == "head" else body_done) - start
    assert took >= at_least


def test_closed_connections(fake_platform):
    fake_platform.script("GET", "/drop", Reply.dropped())
    fake_platform.script("GET", "/cut", Reply(body=b"never sent", close=CLOSE_AFTER_HEAD))
    conn = connect(fake_platform)
    conn.request("GET", "/drop")
    with pytest.raises(http.client.RemoteDisconnected):
        conn.getresponse()
    conn = connect(fake_platform)
    conn.request("GET", "/cut")
    reply = conn.getresponse()
    assert reply.status == 200
    with pytest.raises(http.client.IncompleteRead):
        reply.read()
    assert [r.path for r in fake_platform.requests()] == ["/drop", "/cut"]


def test_stall_holds_until_reset_or_its_bound(fake_platform):
    fake_platform.script("GET", "/stall", Reply.stalled())
    conn = connect(fake_platform, timeout=0.3)
    conn.request("GET", "/stall")
    with pytest.raises(socket.timeout):
        conn.getresponse()
    conn.sock.settimeout(5)
    fake_platform.reset()  # the end of a test releases the stalled connection
    assert conn.sock.recv(1) == b""

    fake_platform.script("GET", "/short", Reply.stalled(bound=0.2))
    conn = connect(fake_platform)
    conn.request("GET", "/short")
    with pytest.raises(http.client.RemoteDisconnected):
        conn.getresponse()


def test_wait_for_and_arrival_times(fake_platform):
    fake_platform.script("GET", "/t", Reply())
    before = time.monotonic()

    def client():
        fetch(fake_platform, "GET", "/t")
        time.sleep(0.2)
        fetch(fake_platform, "GET", "/t")

    worker = threading.Thread(target=client)
    worker.start()
    log = fake_platform.wait_for(2, timeout=10)
    worker.join()
    assert before <= log[0].time and log[1].time - log[0].time >= 0.2
    assert log[1].time <= time.monotonic()
    with pytest.raises(TimeoutError, match="3 requests expected"):
        fake_platform.wait_for(3, timeout=0.1)


def test_reset_forgets_scripts_log_and_connections(fake_platform):
    fake_platform.script("GET", "/r", Reply(body=b"scripted"))
    conn = connect(fake_platform)
    conn.request("GET", "/r")
    assert conn.getresponse().read() == b"scripted"
    fake_platform.reset()
    assert fake_platform.requests() == []
    assert conn.sock.recv(1) == b""  # the kept-alive connection was ended
    status, _, _ = fetch(fake_platform, "GET", "/r")
    assert status == UNSCRIPTED_STATUS
    assert [r.conn for r in fake_platform.requests()] == [1]


def test_shutdown_ends_the_server_process():
    fp = FakePlatform()
    with fp:
        port = fp.port
        assert fp.alive()
    assert not fp.alive()
    with pytest.raises(ConnectionRefusedError):
        socket.create_connection(("127.0.0.1", port), timeout=5).close()
    with pytest.raises(FakePlatformError):
        fp.requests()


def test_shot_rows_put_the_first_measured_qubit_rightmost():
    assert shot_rows([4, 0], {"10": 2, "01": 1}) == [[4, 0], [0, 1], [0, 1], [1, 0]]
    with pytest.raises(ValueError):
        shot_rows([0, 1], {"1": 1})


def test_standalone_start_serves_the_default_script():
    env = dict(os.environ, PYTHONPATH=SUPPORT_DIR)
    proc = subprocess.Popen([sys.executable, "-m", "fake_platform", "--exit-with-stdin"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)
    try:
        info = dict(proc.stdout.readline().strip().split(" ", 1) for _ in range(3))
        host, port = info["domain"].rsplit(":", 1)
        context = ssl.create_default_context(cafile=info["ca_file"])
        conn = http.client.HTTPSConnection(host, int(port), context=context, timeout=5)
        conn.request("POST", LOGIN_PATH, b"grant_type=openId&openId=key&account_type=member")
        reply = conn.getresponse()
        assert (reply.status, json.loads(reply.read())["data"]["access_token"]) == (200, DEMO_TOKEN)
        conn.close()
    finally:
        proc.stdin.close()
        assert proc.wait(timeout=10) == 0
        proc.stdout.close()
