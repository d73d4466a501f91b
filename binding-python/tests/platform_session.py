"""A logged-in platform on the fake platform, for tests past the login."""

import _vemra_norvale as vn
from fake_platform.builders import LOGIN_PATH, login_reply


def logged_in(fp, token="tok", **kwargs):
    """Logs in (saving nothing unless asked) and clears the request log."""
    fp.script("POST", LOGIN_PATH, login_reply(token))
    kwargs.setdefault("save_credentials", False)
    platform = vn.NorvalePlatform.login("key", domain=fp.domain, **kwargs)
    fp.reset()
    return platform
