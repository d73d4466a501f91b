"""Which proxy a login goes through, end to end: the module against the fake
platform, with logging CONNECT proxies on loopback named by the environment."""

import contextlib

import pytest

import _vemra_norvale as vn
from connect_proxy import ConnectProxy
from fake_platform import DEVICE_LIST_PATH, LOGIN_PATH, device, device_list_reply, login_reply

PROXY_VARIABLES = ["HTTPS_PROXY", "https_proxy", "HTTP_PROXY", "http_proxy", "ALL_PROXY",
                   "all_proxy", "NO_PROXY", "no_proxy", "REQUEST_METHOD"]
PROXY_NAMES = "abcd"


@pytest.fixture(scope="module")
def proxy_pool():
    with contextlib.ExitStack() as stack:
        yield {name: stack.enter_context(ConnectProxy()) for name in PROXY_NAMES}


@pytest.fixture
def proxies(proxy_pool, monkeypatch):
    """Four logging proxies, "a" to "d", with empty logs, and an environment
    that names no proxy until the test sets one."""
    for name in PROXY_VARIABLES:
        monkeypatch.delenv(name, raising=False)
    for proxy in proxy_pool.values():
        proxy.reset()
    return proxy_pool


def set_environment(monkeypatch, proxies, variables):
    """Sets the variables; "{a}" in a value stands for proxy a's URL."""
    urls = {name: proxy.url for name, proxy in proxies.items()}
    for name, value in variables.items():
        monkeypatch.setenv(name, value.format(**urls))


def login(fake_platform):
    return vn.NorvalePlatform.login("k", domain=fake_platform.domain, save_credentials=False)


def tunnels(proxies):
    """The CONNECT targets each proxy saw, by proxy name."""
    return {name: proxy.log() for name, proxy in proxies.items()}


def expect_tunnels(fake_platform, through):
    """Exactly one CONNECT, to the platform, through the proxy named (or none)."""
    expected = {name: [] for name in PROXY_NAMES}
    if through is not None:
        expected[through] = [fake_platform.domain]
    return expected


ALL_FOUR = {"HTTPS_PROXY": "{a}", "https_proxy": "{b}", "ALL_PROXY": "{c}", "all_proxy": "{d}"}

PRECEDENCE = [
    ("HTTPS_PROXY first", ALL_FOUR, "a"),
    ("https_proxy before ALL_PROXY",
     {"https_proxy": "{b}", "ALL_PROXY": "{c}", "all_proxy": "{d}"}, "b"),
    ("ALL_PROXY before all_proxy", {"ALL_PROXY": "{c}", "all_proxy": "{d}"}, "c"),
    ("all_proxy alone", {"all_proxy": "{d}"}, "d"),
    ("empty HTTPS_PROXY falls through",
     {"HTTPS_PROXY": "", "https_proxy": "{b}", "ALL_PROXY": "{c}"}, "b"),
    ("HTTP_PROXY alone is not used for https", {"HTTP_PROXY": "{a}", "http_proxy": "{b}"}, None),
    ("HTTP_PROXY does not stand in front of ALL_PROXY",
     {"HTTP_PROXY": "{a}", "ALL_PROXY": "{c}"}, "c"),
    ("NO_PROXY naming the host bypasses", {"HTTPS_PROXY": "{a}", "NO_PROXY": "127.0.0.1"}, None),
    ("NO_PROXY with a list naming the host",
     {"HTTPS_PROXY": "{a}", "NO_PROXY": "localhost, 127.0.0.1"}, None),
    ("no_proxy when NO_PROXY is unset",
     {"HTTPS_PROXY": "{a}", "no_proxy": "127.0.0.1"}, None),
    ("NO_PROXY before no_proxy",
     {"HTTPS_PROXY": "{a}", "NO_PROXY": "example.invalid", "no_proxy": "127.0.0.1"}, "a"),
    ("REQUEST_METHOD disables every proxy", {**ALL_FOUR, "REQUEST_METHOD": "GET"}, None),
    ("REQUEST_METHOD disables every proxy even when empty",
     {**ALL_FOUR, "REQUEST_METHOD": ""}, None),
]


@pytest.mark.parametrize("variables, through", [c[1:] for c in PRECEDENCE],
                         ids=[c[0] for c in PRECEDENCE])
def test_login_goes_through_the_chosen_proxy(fake_platform, proxies, monkeypatch,
                                             variables, through):
    fake_platform.script("POST", LOGIN_PATH, login_reply("tok"))
    set_environment(monkeypatch, proxies, variables)

    platform = login(fake_platform)

    assert repr(platform) == f"NorvalePlatform(url='{fake_platform.base_url}')"
    assert [r.target for r in fake_platform.requests()] == [LOGIN_PATH]
    assert tunnels(proxies) == expect_tunnels(fake_platform, through)


def test_each_login_reads_the_environment_anew(fake_platform, proxies, monkeypatch):
    fake_platform.script("POST", LOGIN_PATH, login_reply("tok"))
    for name in ["a", "b", None]:
        if name is None:
            monkeypatch.delenv("HTTPS_PROXY")
        else:
            monkeypatch.setenv("HTTPS_PROXY", proxies[name].url)
        login(fake_platform)
    assert tunnels(proxies) == {"a": [fake_platform.domain], "b": [fake_platform.domain],
                                "c": [], "d": []}
    assert len(fake_platform.requests()) == 3


def test_platform_headers_stay_inside_the_tunnel(fake_platform, proxies, monkeypatch):
    fake_platform.script("POST", LOGIN_PATH, login_reply("secret-token"))
    fake_platform.script("GET", DEVICE_LIST_PATH, device_list_reply(device("norvale-ka")))
    monkeypatch.setenv("HTTPS_PROXY", proxies["a"].url)

    platform = login(fake_platform)
    assert [b.name for b in platform.list_backends()] == ["norvale-ka"]

    # The device list carries the token; the proxy must only see the CONNECT.
    listed = fake_platform.requests()[-1]
    assert listed.header("basictoken") == "secret-token"
    seen = proxies["a"].requests()
    assert seen and all(r.method == "CONNECT" and r.target == fake_platform.domain for r in seen)
    for request in seen:
        assert "secret-token" not in repr(request.headers)
        assert request.header("Content-Type") is None


def test_the_platform_certificate_is_verified_through_the_proxy(fake_platform, proxies,
                                                                monkeypatch):
    fake_platform.script("POST", LOGIN_PATH, login_reply("tok"))
    monkeypatch.setenv("HTTPS_PROXY", proxies["a"].url)
    monkeypatch.delenv("SSL_CERT_FILE")
    monkeypatch.delenv("SSL_CERT_DIR", raising=False)

    with pytest.raises(vn.NorvaleError) as failure:
        login(fake_platform)

    assert str(failure.value) == ("HTTP request failed: error sending request for url "
                                  f"({fake_platform.base_url}{LOGIN_PATH})")
    assert proxies["a"].log() == [fake_platform.domain]  # the tunnel was made...
    assert fake_platform.requests() == []                 # ...but nothing was sent through it
