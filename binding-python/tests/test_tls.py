"""What the client refuses of the platform's certificate, and which
authorities it trusts."""

import contextlib
import datetime

import pytest

import _vemra_norvale as vn
from fake_platform import DEVICE_LIST_PATH, LOGIN_PATH, FakePlatform, device_list_reply, login_reply
from fake_platform.certs import issue_certificate
from platform_session import logged_in

# Each platform's certificate comes from the test CA, which the client trusts:
# only the name, the address or the dates are wrong.
REFUSED = {
    "another host name": (("other.invalid",), None, "localhost"),
    "an address not in the certificate": (("localhost",), None, "127.0.0.1"),
    "an expired certificate": (("127.0.0.1", "localhost"), datetime.datetime(2001, 1, 1), "127.0.0.1"),
}


@pytest.fixture(scope="module")
def refusing_platforms():
    with contextlib.ExitStack() as stack:
        yield {what: (stack.enter_context(FakePlatform(issue_certificate(*names, not_after=expiry))), host)
               for what, (names, expiry, host) in REFUSED.items()}


@pytest.mark.parametrize("what", list(REFUSED))
def test_a_certificate_that_does_not_fit_is_refused(refusing_platforms, monkeypatch, default_credentials, what):
    platform, host = refusing_platforms[what]
    platform.reset()
    monkeypatch.setenv("SSL_CERT_FILE", platform.ca_file)
    platform.script("POST", LOGIN_PATH, login_reply("tok"))
    domain = "%s:%d" % (host, platform.port)
    with pytest.raises(vn.NorvaleError) as info:
        vn.NorvalePlatform.login("key", domain=domain)
    assert str(info.value) == "HTTP request failed: error sending request for url (https://%s%s)" % (domain, LOGIN_PATH)
    assert platform.requests() == []
    assert not default_credentials.exists()


def test_a_client_keeps_the_authorities_it_was_built_with(fake_platform, monkeypatch, tmp_path):
    platform = logged_in(fake_platform)  # built trusting the test CA; its connection is ended
    monkeypatch.delenv("SSL_CERT_FILE")
    monkeypatch.setenv("SSL_CERT_DIR", str(tmp_path))
    fake_platform.script("GET", DEVICE_LIST_PATH, device_list_reply())
    assert platform.list_backends() == []  # over a new connection
