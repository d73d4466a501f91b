# Shared by every Python test: the built module, the test support packages
# (the fake platform and the stand-in vemra package) and their fixtures.
import os
import sys

import pytest

ROOT = os.path.dirname(os.path.abspath(__file__))
BUILD = os.environ.get("VEMRA_BUILD_DIR", os.path.join(ROOT, "build"))
sys.path.insert(0, os.path.join(BUILD, "python"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))

from fake_platform.fixtures import fake_platform, fake_platform_server  # noqa: E402,F401


@pytest.fixture(autouse=True)
def home(tmp_path_factory, monkeypatch):
    """A fresh home folder, which is also the settings folder, for every test:
    a login that keeps its credentials at the default place writes there and
    never into the real user's ~/.config."""
    folder = tmp_path_factory.mktemp("home")
    monkeypatch.setenv("HOME", str(folder))
    monkeypatch.setenv("XDG_CONFIG_HOME", str(folder / ".config"))
    return folder


@pytest.fixture
def default_credentials(home):
    """Where a login without credentials_path keeps the credentials."""
    return home / ".config" / "vemra" / "norvale" / "credentials.json"
