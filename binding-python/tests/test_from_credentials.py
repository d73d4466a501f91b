import json
import os
import time

import pytest

import _vemra_norvale as vn
from fake_platform.builders import DEVICE_LIST_PATH, LOGIN_PATH, device, device_list_reply, login_reply

NorvalePlatform = vn.NorvalePlatform


def store(path, stamp, key="stored-key", token="stored-token"):
    path.write_text(json.dumps({"api_key": key, "access_token": token, "token_obtained_at": stamp}, indent=2))


def from_credentials(fp, path, **kwargs):
    return NorvalePlatform.from_credentials(domain=fp.domain, credentials_path=str(path), **kwargs)


def test_a_fresh_token_is_used_without_a_login(fake_platform, tmp_path):
    path = tmp_path / "c.json"
    store(path, int(time.time()) - 10_700)
    before = path.read_bytes()
    platform = from_credentials(fake_platform, path)
    assert repr(platform) == "NorvalePlatform(url='https://%s')" % fake_platform.domain
    assert fake_platform.requests() == []
    assert path.read_bytes() == before

    fake_platform.script("GET", DEVICE_LIST_PATH, device_list_reply(device("norvale-ka")))
    platform.list_backends()
    [request] = fake_platform.requests()
    assert request.header("basictoken") == "stored-token"
    assert request.header("Authorization") == "Bearer stored-token"


def test_a_stamp_in_the_future_counts_as_fresh(fake_platform, tmp_path):
    path = tmp_path / "c.json"
    store(path, int(time.time()) + 100_000)
    from_credentials(fake_platform, path)
    assert fake_platform.requests() == []


@pytest.mark.parametrize("save", [True, False])
def test_an_old_token_logs_in_again_with_the_stored_key(fake_platform, tmp_path, save):
    path = tmp_path / "c.json"
    store(path, int(time.time()) - 10_800)
    before = path.read_bytes()
    fake_platform.script("POST", LOGIN_PATH, login_reply("new-token"))
    fake_platform.script("GET", DEVICE_LIST_PATH, device_list_reply())
    platform = from_credentials(fake_platform, path, save_credentials=save)
    [login] = fake_platform.requests()
    assert dict(login.form())["openId"] == "stored-key"
    if save:
        assert json.loads(path.read_text())["access_token"] == "new-token"
    else:
        assert path.read_bytes() == before
    platform.list_backends()
    assert fake_platform.requests()[-1].header("basictoken") == "new-token"


def test_without_auto_refresh_an_old_token_is_refused(fake_platform, tmp_path):
    path = tmp_path / "c.json"
    store(path, int(time.time()) - 20_000)
    with pytest.raises(vn.NorvaleError) as info:
        from_credentials(fake_platform, path, auto_refresh=False)
    assert str(info.value) == (
        "Authentication failed: access token has expired; set auto_refresh=true or call login() again"
    )
    assert fake_platform.requests() == []


@pytest.mark.parametrize(
    "content, message",
    [
        ("", "JSON error: EOF while parsing a value at line 1 column 0"),
        ('{"api_key": "k", "access_token": "t"}', "JSON error: missing field `token_obtained_at` at line 1 column 37"),
        ('{"api_key": "k", "access_token": "t", "token_obtained_at": 1.0}',
         "JSON error: invalid type: floating point `1.0`, expected i64 at line 1 column 62"),
    ],
)
def test_a_file_that_is_no_credentials_document(fake_platform, tmp_path, content, message):
    path = tmp_path / "c.json"
    path.write_text(content)
    with pytest.raises(vn.NorvaleError) as info:
        from_credentials(fake_platform, path)
    assert str(info.value) == message


def test_extra_keys_and_the_array_form_are_accepted(fake_platform, tmp_path):
    path = tmp_path / "c.json"
    now = int(time.time())
    path.write_text(json.dumps({"domain": "elsewhere", "api_key": "k", "access_token": "t", "token_obtained_at": now}))
    from_credentials(fake_platform, path)
    path.write_text(json.dumps(["k", "t", now]))
    from_credentials(fake_platform, path)
    assert fake_platform.requests() == []


def test_a_missing_file_names_the_path_and_the_system_error(fake_platform, tmp_path):
    path = tmp_path / "missing.json"
    with pytest.raises(vn.NorvaleError) as info:
        from_credentials(fake_platform, path)
    assert str(info.value) == (
        "Authentication failed: could not read credentials from %s: No such file or directory (os error 2)" % path
    )


def device_link(path):
    # /dev/zero would be endless; a regression should fail, not fill memory.
    path.symlink_to("/dev/null")


def oversized(path):
    store(path, int(time.time()))
    os.truncate(path, 1024 * 1024 + 1)


@pytest.mark.parametrize("make, refusal", [
    (device_link, "not a regular file"),
    (os.mkdir, "not a regular file"),
    (oversized, "file is larger than 1048576 bytes"),
])
def test_only_a_regular_file_of_at_most_one_mebibyte_is_read(fake_platform, tmp_path, make, refusal):
    path = tmp_path / "c.json"
    make(path)
    with pytest.raises(vn.NorvaleError) as info:
        from_credentials(fake_platform, path)
    assert str(info.value) == "Authentication failed: could not read credentials from %s: %s" % (path, refusal)
    assert fake_platform.requests() == []
