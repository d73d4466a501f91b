"""A logged-in platform on the fake platform, and a task submitted through
it, for tests past the login."""

import _vemra_norvale as vn
from fake_platform.builders import LOGIN_PATH, SUBMIT_PATH, login_reply, submit_reply


def logged_in(fp, token="tok", **kwargs):
    """Logs in (saving nothing unless asked) and clears the request log."""
    fp.script("POST", LOGIN_PATH, login_reply(token))
    kwargs.setdefault("save_credentials", False)
    platform = vn.NorvalePlatform.login("key", domain=fp.domain, **kwargs)
    fp.reset()
    return platform


def submitted(fp, ids=("t1", "t2"), shots=1000, device="norvale-kc", mode="auto"):
    """A task of one circuit per id in `ids`, submitted after logging in; the
    request log is cleared again."""
    platform = logged_in(fp)
    fp.script("POST", SUBMIT_PATH, submit_reply(list(ids)))
    task = platform.submit(["H Q0"] * len(ids), shots, device, calibration_mode=mode)
    fp.reset()
    return task
