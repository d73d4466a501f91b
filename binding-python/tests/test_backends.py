import json

import pytest

import _vemra_norvale as vn
from fake_platform.builders import (
    DEVICE_LIST_PATH, LOGIN_PATH, OMIT, device, device_list_reply, envelope_reply, error_reply, login_reply,
)
from fake_platform.wire import Reply
from platform_session import logged_in


def backends(fp, *entries):
    platform = logged_in(fp)
    fp.script("GET", DEVICE_LIST_PATH, device_list_reply(*entries))
    return platform.list_backends()


def test_list_maps_each_platform_device(fake_platform):
    listed = backends(
        fake_platform,
        device("norvale-ka", "Ka", status=0, is_toll=1),
        device("Norvale-kb"),
        device("norvale_sim", OMIT, status=5, is_toll=OMIT),
        device("x-norvale"),
        device("norvale-photon", "", status=-1, is_toll=3),
        device("norvale-ion2", None, status=4, is_toll=2),
        device("norval"),
        device("norvale", status=1, is_toll=None),
    )
    rows = [
        (b.name, b.display_name, b.device_type.value, b.status.value, b.toll.value, b.is_available(), repr(b))
        for b in listed
    ]
    assert rows == [
        ("norvale-ka", "Ka", "superconducting", "running", "free", True,
         "NorvaleBackend(name='norvale-ka', device_type='superconducting', status='running')"),
        ("norvale_sim", "norvale_sim", "simulator", "unknown", "unknown", False,
         "NorvaleBackend(name='norvale_sim', device_type='simulator', status='unknown')"),
        ("norvale-photon", "", "photonic", "unknown", "unknown", False,
         "NorvaleBackend(name='norvale-photon', device_type='photonic', status='unknown')"),
        ("norvale-ion2", "norvale-ion2", "ion_trap", "upgrading", "paid", False,
         "NorvaleBackend(name='norvale-ion2', device_type='ion_trap', status='upgrading')"),
        ("norvale", "norvale", "superconducting", "calibration", "unknown", False,
         "NorvaleBackend(name='norvale', device_type='superconducting', status='calibration')"),
    ]


def test_value_objects_of_a_backend(fake_platform):
    a, b, c = backends(
        fake_platform,
        device("norvale-a", status=7, is_toll=OMIT),
        device("norvale-b", status=8, is_toll=0),
        device("norvale-c", status=7, is_toll=9),
    )
    assert a.status is not a.status and a.status == a.status
    assert a.status != b.status and a.status == c.status
    assert a.status == "unknown" and "unknown" == b.status
    assert repr(a.status) == "DeviceStatus('unknown')" and str(a.status) == "unknown"
    assert a.toll == b.toll  # a missing code is code 0
    assert a.toll != c.toll
    assert repr(c.toll) == "DeviceToll('unknown')"
    assert a.device_type == "superconducting" and repr(a.device_type) == "DeviceType('superconducting')"
    assert (a.status == 0) is False
    for value in (a.status, a.device_type, a.toll):
        with pytest.raises(TypeError, match="unhashable"):
            hash(value)
        with pytest.raises(TypeError):
            type(value)()
    with pytest.raises(AttributeError):
        a.name = "x"
    assert str(a) == repr(a)


def test_status_values(fake_platform):
    listed = backends(fake_platform, *[device("norvale-%d" % code, status=code) for code in range(6)])
    assert [b.status.value for b in listed] == [
        "running", "calibration", "under_maintenance", "offline", "upgrading", "unknown",
    ]
    assert [b.is_available() for b in listed] == [True, False, False, False, False, False]
    assert listed[2].status == "under_maintenance" and listed[2].status != "Under_maintenance"


def test_the_array_form_of_an_entry(fake_platform):
    [backend] = backends(fake_platform, ["norvale-ka", "Display", 0, 1])
    assert (backend.name, backend.display_name, backend.status.value, backend.toll.value) == (
        "norvale-ka", "Display", "running", "free",
    )


def test_get_backend_picks_the_first_exact_match(fake_platform):
    platform = logged_in(fake_platform)
    fake_platform.script(
        "GET", DEVICE_LIST_PATH,
        device_list_reply(device("foreign"), device("norvale-kc", "first"), device("norvale-kc", "second")),
    )
    assert platform.get_backend("norvale-kc").display_name == "first"
    assert platform.get_backend(name="norvale-kc").display_name == "first"
    for name in ("Norvale-kc", "norvale-kc ", "foreign"):
        with pytest.raises(vn.NorvaleError) as info:
            platform.get_backend(name)
        assert info.value.args == ("Device not found: '%s'" % name,)
    assert len(fake_platform.requests()) == 5


def test_an_empty_list(fake_platform):
    assert backends(fake_platform) == []
    assert backends(fake_platform, device("foreign")) == []


@pytest.mark.parametrize(
    "reply, message",
    [
        (envelope_reply(None), "API error (code=0): response 'data' field is null"),
        (envelope_reply(OMIT, message="ok"), "API error (code=0): response 'data' field is null"),
        (error_reply(3, "no devices for you"), "API error (code=3): no devices for you"),
        (error_reply(7), "API error (code=7): API error code 7"),
        (envelope_reply([{"code": "norvale-ka", "status": None}]), "HTTP request failed: error decoding response body"),
        (envelope_reply([{"code": "norvale-ka", "status": 1.0}]), "HTTP request failed: error decoding response body"),
        (envelope_reply([{"code": "norvale-ka", "status": "1"}]), "HTTP request failed: error decoding response body"),
        (envelope_reply([{"code": "norvale-ka"}]), "HTTP request failed: error decoding response body"),
        (envelope_reply([{"code": "foreign", "status": 1, "name": 5}]), "HTTP request failed: error decoding response body"),
        (Reply(status=204), "HTTP request failed: error decoding response body"),
        (Reply(status=200, body=b"not json"), "HTTP request failed: error decoding response body"),
        (Reply.json({"code": 0, "data": []}, status=404), None),
        (Reply.json({"code": 3, "message": "x", "data": []}, status=200), "API error (code=3): x"),
    ],
)
def test_envelope_rules_on_the_device_list(fake_platform, reply, message):
    platform = logged_in(fake_platform)
    fake_platform.script("GET", DEVICE_LIST_PATH, reply)
    if message is None:
        assert platform.list_backends() == []
        return
    with pytest.raises(vn.NorvaleError) as info:
        platform.list_backends()
    assert str(info.value) == message


def test_requests_carry_the_token_in_two_headers(fake_platform):
    backends(fake_platform)
    [request] = fake_platform.requests()
    assert (request.method, request.target) == ("GET", DEVICE_LIST_PATH)
    assert request.header_names == ["Host", "Accept", "basictoken", "Authorization"]
    assert request.header("basictoken") == "tok"
    assert request.header("Authorization") == "Bearer tok"
    assert request.alpn is None


def test_a_token_with_a_line_feed_travels_in_no_header(fake_platform):
    platform = logged_in(fake_platform, token="to\nken")
    fake_platform.script("GET", DEVICE_LIST_PATH, device_list_reply())
    platform.list_backends()
    [request] = fake_platform.requests()
    assert request.header("basictoken") is None and request.header("Authorization") is None


def test_sequential_requests_share_one_connection(fake_platform):
    platform = logged_in(fake_platform)
    fake_platform.script("GET", DEVICE_LIST_PATH, device_list_reply())
    platform.list_backends()
    platform.list_backends()
    first, second = fake_platform.requests()
    assert first.conn == second.conn


def test_a_401_refreshes_the_token_and_resends_once(fake_platform, tmp_path):
    path = tmp_path / "c.json"
    platform = logged_in(fake_platform, token="old", credentials_path=str(path), save_credentials=True)
    fake_platform.script("POST", LOGIN_PATH, login_reply("new"))
    fake_platform.script("GET", DEVICE_LIST_PATH, Reply(status=401), device_list_reply(device("norvale-ka")))
    [backend] = platform.list_backends()
    listing, login, resend = fake_platform.requests()
    assert listing.header("basictoken") == "old"
    assert (login.method, login.target) == ("POST", LOGIN_PATH)
    assert dict(login.form())["openId"] == "key"
    assert resend.header("basictoken") == "new" and resend.header("Authorization") == "Bearer new"
    assert json.loads(path.read_text())["access_token"] == "new"


def test_a_second_401_after_a_refresh_is_final(fake_platform):
    platform = logged_in(fake_platform)
    fake_platform.script("POST", LOGIN_PATH, login_reply("new"))
    fake_platform.script("GET", DEVICE_LIST_PATH, Reply(status=401),
                         Reply.json({"code": 401, "message": "expired"}, status=401))
    with pytest.raises(vn.NorvaleError) as info:
        platform.list_backends()
    assert str(info.value) == "API error (code=401): expired"
    assert len(fake_platform.requests()) == 3


# The exact pauses of the request policy are checked on a fake clock in the
# C++ tests; here only that real pauses happen. A pause never ends early, so
# these lower bounds hold however loaded the machine is.
def test_server_errors_are_retried_after_pauses(fake_platform):
    platform = logged_in(fake_platform)
    fake_platform.script("GET", DEVICE_LIST_PATH, Reply(status=503, body=b"x" * 100), Reply(status=502),
                         Reply(status=503))
    with pytest.raises(vn.NorvaleError) as info:
        platform.list_backends()
    assert str(info.value) == "API error (code=503): server error 503 Service Unavailable"
    times = [r.time for r in fake_platform.requests()]
    assert len(times) == 3
    assert times[1] - times[0] >= 0.9
    assert times[2] - times[1] >= 1.9


def test_a_429_waits_as_long_as_retry_after_asks(fake_platform):
    platform = logged_in(fake_platform)
    fake_platform.script("GET", DEVICE_LIST_PATH, Reply(status=429, headers=[("Retry-After", "1")]),
                         device_list_reply())
    assert platform.list_backends() == []
    first, second = fake_platform.requests()
    assert second.time - first.time >= 0.9
