"""pytest fixtures: import them into a conftest.py.

    from fake_platform.fixtures import fake_platform, fake_platform_server  # noqa: F401

One server process serves the whole session; every test gets it reset (no
scripts, empty log, no open connection) and SSL_CERT_FILE pointing at the
test CA for the duration of the test.
"""

import pytest

from fake_platform.platform import FakePlatform


@pytest.fixture(scope="session")
def fake_platform_server():
    fp = FakePlatform()
    yield fp.start()
    fp.shutdown()


@pytest.fixture
def fake_platform(fake_platform_server, monkeypatch):
    fp = fake_platform_server.start()  # restarts it if an earlier test shut it down
    fp.reset()
    monkeypatch.setenv("SSL_CERT_FILE", fp.ca_file)
    yield fp
    if fp.alive():
        fp.reset()  # ends stalls and open connections before the next test
