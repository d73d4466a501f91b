"""A fake Norvale platform for tests: a real HTTPS server on 127.0.0.1, in a
process of its own, with scripted replies and a log of every request.

    from fake_platform import LOGIN_PATH, DEVICE_LIST_PATH, Reply, device, \
        device_list_reply, login_reply

    def test_something(fake_platform):          # fixture from fake_platform.fixtures
        fake_platform.script("POST", LOGIN_PATH, login_reply("tok"))
        fake_platform.script("GET", DEVICE_LIST_PATH,
                             Reply(503), device_list_reply(device("norvale-ka")))
        ... call the client with the domain fake_platform.domain ...
        login, first, second = fake_platform.wait_for(3)
        assert first.header("basictoken") == "tok"
        assert second.time - first.time >= 1.0

Outside pytest: `with FakePlatform() as fp:` and `fp.env()` for a child
process, or `python3 -m fake_platform` for a standalone platform with the
default script of demo_script.py.
"""

from fake_platform.builders import (
    CONFIG_PATH_PREFIX, CONFIG_PATTERN, DEVICE_LIST_PATH, LOGIN_PATH, OMIT, RESULT_FINISHED,
    RESULT_PATH, RESULT_QUEUED, RESULT_RUNNING, STATUS_CALIBRATION, STATUS_MAINTENANCE,
    STATUS_OFFLINE, STATUS_RUNNING, STATUS_UPGRADING, SUBMIT_PATH, TOLL_FREE, TOLL_PAID,
    config_path, config_reply, device, device_config, device_list_reply, envelope,
    envelope_reply, error_reply, finished_result, login_reply, pending_result,
    probability_result, query_reply, shot_rows, submit_reply)
from fake_platform.platform import FakePlatform, FakePlatformError
from fake_platform.server import UNSCRIPTED_MARK, UNSCRIPTED_STATUS
from fake_platform.wire import (
    CLOSE_AFTER_HEAD, CLOSE_BEFORE_HEAD, DEFAULT_STALL_BOUND, Reply, Request)

__all__ = [
    "CLOSE_AFTER_HEAD", "CLOSE_BEFORE_HEAD", "CONFIG_PATH_PREFIX", "CONFIG_PATTERN",
    "DEFAULT_STALL_BOUND", "DEVICE_LIST_PATH", "FakePlatform", "FakePlatformError", "LOGIN_PATH",
    "OMIT", "RESULT_FINISHED", "RESULT_PATH", "RESULT_QUEUED", "RESULT_RUNNING", "Reply",
    "Request", "STATUS_CALIBRATION", "STATUS_MAINTENANCE", "STATUS_OFFLINE", "STATUS_RUNNING",
    "STATUS_UPGRADING", "SUBMIT_PATH", "TOLL_FREE", "TOLL_PAID", "UNSCRIPTED_MARK",
    "UNSCRIPTED_STATUS", "config_path", "config_reply", "device", "device_config",
    "device_list_reply", "envelope", "envelope_reply", "error_reply", "finished_result",
    "login_reply", "pending_result", "probability_result", "query_reply", "shot_rows",
    "submit_reply",
]
