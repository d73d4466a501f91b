"""A small logging HTTP CONNECT proxy on 127.0.0.1 for tests, in a process of
its own. It tunnels only to loopback targets.

    from connect_proxy import ConnectProxy

    with ConnectProxy() as proxy:
        monkeypatch.setenv("HTTPS_PROXY", proxy.url)   # "http://127.0.0.1:PORT"
        ... log in against the fake platform ...
        assert proxy.log() == [fake_platform.domain]   # CONNECT targets seen
        proxy.reset()                                  # empty log, tunnels ended
"""

from connect_proxy.proxy import ConnectProxy, ConnectProxyError, ProxyRequest

__all__ = ["ConnectProxy", "ConnectProxyError", "ProxyRequest"]
