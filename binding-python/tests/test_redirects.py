"""Redirects that would carry the API key to another server, or leave TLS,
are refused."""

import pytest

import _vemra_norvale as vn
from fake_platform import LOGIN_PATH, Reply, login_reply


def login_refused(fake_platform, location):
    with pytest.raises(vn.NorvaleError) as info:
        vn.NorvalePlatform.login("secret-key", domain=fake_platform.domain)
    assert str(info.value) == "HTTP request failed: error following redirect for url (%s)" % location


@pytest.mark.parametrize("status", [307, 308])
def test_the_login_form_never_follows_a_redirect_to_another_server(fake_platform, default_credentials, status):
    # Another host name is another server, although the same one answers it.
    elsewhere = "https://localhost:%d%s" % (fake_platform.port, LOGIN_PATH)
    fake_platform.script("POST", LOGIN_PATH, Reply(status=status, headers=[("Location", elsewhere)]),
                         login_reply("tok"))
    login_refused(fake_platform, elsewhere)
    assert len(fake_platform.requests()) == 1
    assert not default_credentials.exists()


@pytest.mark.parametrize("status", [302, 307])
def test_nothing_follows_a_redirect_from_https_to_http(fake_platform, default_credentials, status):
    plain = "http://%s%s" % (fake_platform.domain, LOGIN_PATH)
    fake_platform.script("POST", LOGIN_PATH, Reply(status=status, headers=[("Location", plain)]))
    login_refused(fake_platform, plain)
    assert len(fake_platform.requests()) == 1
    assert not default_credentials.exists()


def test_a_redirect_on_the_same_server_is_followed_with_the_form(fake_platform):
    fake_platform.script("POST", LOGIN_PATH, Reply(status=307, headers=[("Location", "/moved")]))
    fake_platform.script("POST", "/moved", login_reply("tok"))
    vn.NorvalePlatform.login("secret-key", domain=fake_platform.domain, save_credentials=False)
    first, moved = fake_platform.requests()
    assert moved.path == "/moved"
    assert moved.body == first.body
