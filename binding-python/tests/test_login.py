import json
import os
import time

import pytest

import _vemra_norvale as vn
from fake_platform.builders import LOGIN_PATH, envelope_reply, error_reply, login_reply
from fake_platform.wire import Reply

NorvalePlatform = vn.NorvalePlatform


@pytest.fixture
def creds(tmp_path):
    return str(tmp_path / "sub" / "credentials.json")


def login(fp, creds=None, key="key", **kwargs):
    if creds is None:
        kwargs.setdefault("save_credentials", False)
    else:
        kwargs.setdefault("credentials_path", creds)
    return NorvalePlatform.login(key, domain=fp.domain, **kwargs)


def test_login_posts_the_form_and_keeps_the_credentials(fake_platform, creds):
    fake_platform.script("POST", LOGIN_PATH, login_reply("tok"))
    before = int(time.time())
    platform = login(fake_platform, creds, key="a b&\u00e9*-._~")
    after = int(time.time())
    assert repr(platform) == "NorvalePlatform(url='https://%s')" % fake_platform.domain

    [request] = fake_platform.requests()
    assert (request.method, request.target, request.version) == ("POST", LOGIN_PATH, "HTTP/1.1")
    assert request.alpn is None
    assert request.header_names == ["Host", "Accept", "Content-Type", "Content-Length"]
    assert request.header("Accept") == "*/*"
    assert request.header("Content-Type") == "application/x-www-form-urlencoded"
    assert request.body == b"grant_type=openId&openId=a+b%26%C3%A9*-._%7E&account_type=member"

    text = open(creds, "rb").read().decode()
    stamp = int(text.rsplit(": ", 1)[1].rstrip("}\n"))
    assert before <= stamp <= after
    assert text == '{\n  "api_key": "a b&\u00e9*-._~",\n  "access_token": "tok",\n  "token_obtained_at": %d\n}' % stamp
    assert os.stat(creds).st_mode & 0o777 == 0o600


def test_the_smallest_credentials_file_has_78_bytes(fake_platform, creds):
    fake_platform.script("POST", LOGIN_PATH, login_reply("t"))
    login(fake_platform, creds, key="k")
    assert len(open(creds, "rb").read()) == 78


def test_credentials_escapes(fake_platform, creds):
    fake_platform.script("POST", LOGIN_PATH, login_reply("t\n/\x7f"))
    login(fake_platform, creds, key='q"b\\\x01')
    text = open(creds, encoding="utf-8").read()
    assert '"api_key": "q\\"b\\\\\\u0001",' in text
    assert '"access_token": "t\\n/\x7f",' in text


def test_each_login_uses_a_new_connection_and_writes_nothing_when_asked(fake_platform, home):
    fake_platform.script("POST", LOGIN_PATH, login_reply("tok"))
    login(fake_platform)
    login(fake_platform)
    first, second = fake_platform.requests()
    assert first.conn != second.conn
    assert list(home.iterdir()) == []


def test_without_a_path_the_credentials_go_to_the_settings_folder(fake_platform, default_credentials):
    fake_platform.script("POST", LOGIN_PATH, login_reply("tok"))
    NorvalePlatform.login("key", domain=fake_platform.domain)
    assert json.loads(default_credentials.read_text())["access_token"] == "tok"
    assert os.stat(default_credentials).st_mode & 0o777 == 0o600


def test_without_a_settings_folder_the_credentials_go_under_home(fake_platform, home, monkeypatch):
    monkeypatch.delenv("XDG_CONFIG_HOME")
    fake_platform.script("POST", LOGIN_PATH, login_reply("tok"))
    NorvalePlatform.login("key", domain=fake_platform.domain)
    [written] = [p for p in home.rglob("*") if p.is_file()]
    assert written == home / ".config" / "vemra" / "norvale" / "credentials.json"


@pytest.mark.parametrize(
    "reply, message",
    [
        (Reply(status=401, body=b"<html>denied</html>", headers=[("Content-Type", "text/html")]),
         "HTTP request failed: error decoding response body"),
        (envelope_reply(None), "Authentication failed: login response missing 'data' field"),
        (error_reply(7), "Authentication failed: login failed with code 7"),
        (error_reply(-7), "Authentication failed: login failed with code -7"),
        (error_reply(7, ""), "Authentication failed: "),
        (error_reply(3, "invalid api key"), "Authentication failed: invalid api key"),
        (Reply.json({"code": 0.0, "data": {"access_token": "t"}}), "HTTP request failed: error decoding response body"),
        (Reply.json({"code": "0", "data": {"access_token": "t"}}), "HTTP request failed: error decoding response body"),
    ],
)
def test_login_failures(fake_platform, reply, message):
    fake_platform.script("POST", LOGIN_PATH, reply)
    with pytest.raises(vn.NorvaleError) as info:
        login(fake_platform)
    assert info.value.args == (message,)
    assert isinstance(info.value, RuntimeError)
    assert len(fake_platform.requests()) == 1


def test_login_ignores_the_status_and_accepts_the_array_form(fake_platform):
    fake_platform.script("POST", LOGIN_PATH, Reply.json([0, None, ["tok"]], status=500))
    login(fake_platform)


def test_a_failed_write_fails_the_login(fake_platform, tmp_path):
    fake_platform.script("POST", LOGIN_PATH, login_reply("tok"))
    (tmp_path / "file").write_text("x")
    with pytest.raises(vn.NorvaleError) as info:
        login(fake_platform, str(tmp_path / "file" / "credentials.json"))
    assert str(info.value) == "IO error: File exists (os error 17)"


def test_tls_is_verified_against_the_trusted_authorities(fake_platform, monkeypatch, tmp_path):
    monkeypatch.delenv("SSL_CERT_FILE")
    monkeypatch.setenv("SSL_CERT_DIR", str(tmp_path))  # trust nothing else either
    fake_platform.script("POST", LOGIN_PATH, login_reply("tok"))
    with pytest.raises(vn.NorvaleError) as info:
        login(fake_platform)
    assert str(info.value) == (
        "HTTP request failed: error sending request for url (https://%s%s)" % (fake_platform.domain, LOGIN_PATH)
    )
    assert fake_platform.requests() == []


def test_a_domain_that_makes_no_url_is_a_builder_error(fake_platform):
    with pytest.raises(vn.NorvaleError) as info:
        NorvalePlatform.login("k", domain="bad domain", save_credentials=False)
    assert str(info.value) == "HTTP request failed: builder error"


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: NorvalePlatform.login(), "NorvalePlatform.login() missing 1 required positional argument: 'api_key'"),
        (lambda: NorvalePlatform.login("k", "d"), "NorvalePlatform.login() takes 1 positional arguments but 2 were given"),
        (lambda: NorvalePlatform.login("k", api_key="k"), "NorvalePlatform.login() got multiple values for argument 'api_key'"),
        (lambda: NorvalePlatform.login("k", domian="d"), "NorvalePlatform.login() got an unexpected keyword argument 'domian'"),
        (lambda: NorvalePlatform.from_credentials("d"), "NorvalePlatform.from_credentials() takes 0 positional arguments but 1 was given"),
    ],
)
def test_argument_matching(call, message):
    with pytest.raises(TypeError) as info:
        call()
    assert str(info.value) == message


def test_conversion_errors_come_before_any_request(fake_platform):
    with pytest.raises(TypeError) as info:
        NorvalePlatform.login(b"key", domain=fake_platform.domain)
    assert info.value.__notes__ == ["while processing 'api_key'"]
    with pytest.raises(TypeError) as info:
        NorvalePlatform.login("key", domain=fake_platform.domain, save_credentials=1)
    assert str(info.value) == "'int' object is not an instance of 'bool'"
    assert info.value.__notes__ == ["while processing 'save_credentials'"]
    assert fake_platform.requests() == []


def test_documentation():
    assert NorvalePlatform.login.__text_signature__ == (
        "(api_key, *, domain=None, save_credentials=None, auto_refresh=None, credentials_path=None)"
    )
    assert NorvalePlatform.login.__doc__.startswith("Authenticate with an API key and return a platform client.\n\n")
    assert NorvalePlatform.from_credentials.__text_signature__ == (
        "(*, domain=None, save_credentials=None, auto_refresh=None, credentials_path=None)"
    )
    assert NorvalePlatform.list_backends.__text_signature__ == "($self)"
    assert NorvalePlatform.get_backend.__text_signature__ == "($self, name)"
    assert "* `name` - Case-sensitive backend identifier (e.g. `\"norvale-kc\"`)." in NorvalePlatform.get_backend.__doc__
