import http.client
import json
import socket
import subprocess
import sys

import pytest

from connect_proxy import ConnectProxy
from connect_proxy.proxy import SERVER
from fake_platform import Reply


@pytest.fixture(scope="module")
def proxy_server():
    with ConnectProxy() as proxy:
        yield proxy


@pytest.fixture
def proxy(proxy_server):
    proxy_server.reset()
    return proxy_server


def raw_exchange(proxy, data):
    """Sends `data` to the proxy; the head of its answer."""
    with socket.create_connection(("127.0.0.1", proxy.port), timeout=5) as sock:
        sock.sendall(data)
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = sock.recv(4096)
            if not chunk:
                break
            answer += chunk
    return answer.split(b"\r\n", 1)[0].decode()


def test_tunnels_to_a_loopback_target_and_logs_the_request(fake_platform, proxy):
    fake_platform.script("POST", "/echo", Reply(body=b"x" * 100_000))
    conn = http.client.HTTPSConnection("127.0.0.1", proxy.port,
                                       context=fake_platform.ssl_context(), timeout=5)
    conn.set_tunnel(fake_platform.host, fake_platform.port, headers={"X-Probe": "1"})
    try:
        for _ in range(2):  # one tunnel carries several exchanges
            conn.request("POST", "/echo", body=b"y" * 100_000)
            assert conn.getresponse().read() == b"x" * 100_000
    finally:
        conn.close()

    assert proxy.log() == [fake_platform.domain]
    [seen] = proxy.requests()
    assert seen.line.startswith(f"CONNECT {fake_platform.domain} HTTP/1.")
    assert seen.header("x-probe") == "1"
    assert seen.status == 200
    assert [r.body for r in fake_platform.requests()] == [b"y" * 100_000] * 2


@pytest.mark.parametrize("request_line, status", [
    ("CONNECT example.com:443 HTTP/1.1", 403),
    ("CONNECT 10.0.0.1:443 HTTP/1.1", 403),
    ("CONNECT 127.0.0.1:notaport HTTP/1.1", 403),
    ("GET http://127.0.0.1/ HTTP/1.1", 405),
    ("CONNECT 127.0.0.1:443", 400),
])
def test_refuses_what_it_must_not_tunnel(proxy, request_line, status):
    answer = raw_exchange(proxy, f"{request_line}\r\nHost: x\r\n\r\n".encode())
    assert answer.startswith(f"HTTP/1.1 {status} ")
    [seen] = proxy.requests()
    assert (seen.line, seen.status) == (request_line, status)
    connects = [request_line.split()[1]] if status == 403 else []
    assert proxy.log() == connects


def test_an_unreachable_target_is_a_bad_gateway(proxy):
    with socket.socket() as closed:  # bound, never listening: connections are refused
        closed.bind(("127.0.0.1", 0))
        target = f"127.0.0.1:{closed.getsockname()[1]}"
        answer = raw_exchange(proxy, f"CONNECT {target} HTTP/1.1\r\n\r\n".encode())
    assert answer.startswith("HTTP/1.1 502 ")
    assert proxy.log() == [target]


def test_reset_ends_open_tunnels_and_empties_the_log(fake_platform, proxy):
    with socket.create_connection(("127.0.0.1", proxy.port), timeout=5) as sock:
        sock.sendall(f"CONNECT {fake_platform.domain} HTTP/1.1\r\n\r\n".encode())
        assert sock.recv(4096).startswith(b"HTTP/1.1 200 ")
        proxy.reset()
        assert sock.recv(4096) == b""  # the proxy closed the tunnel
    assert proxy.log() == []


def test_the_process_ends_with_its_standard_input():
    proc = subprocess.Popen([sys.executable, "-I", SERVER],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        assert json.loads(proc.stdout.readline())["port"] > 0
        proc.stdin.close()
        assert proc.wait(timeout=10) == 0
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        proc.stdout.close()
