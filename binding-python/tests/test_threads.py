"""Several Python threads on one platform, its backend and a task, some of
them in calls that give up the interpreter lock, through a token refresh
caused by the token's age and one caused by a 401."""

import json
import os
import threading
import time

import _vemra_norvale as vn
from fake_platform import (
    DEVICE_LIST_PATH, LOGIN_PATH, RESULT_PATH, SUBMIT_PATH, Reply, device, device_list_reply, finished_result,
    login_reply, query_reply, submit_reply,
)

TOKEN_LIFETIME = 10800
FRESH_FOR = 3  # seconds the stored token has left when the test begins
ROUNDS = 3  # calls of each thread in each phase
BARRIER_TIMEOUT = 60
CREDENTIAL_KEYS = ["access_token", "api_key", "token_obtained_at"]

REPLIES = {
    ("GET", DEVICE_LIST_PATH): device_list_reply(device("norvale-kc")),
    ("POST", SUBMIT_PATH): submit_reply(["t1", "t2"]),
    ("POST", RESULT_PATH): query_reply(finished_result("t1", [0], {"1": 5}), finished_result("t2", [0], {"0": 5})),
}


def script(fp, token, first=()):
    """Logins give `token`; every other request gets its reply, after the
    replies of `first` for the first ones of each kind."""
    fp.script("POST", LOGIN_PATH, login_reply(token))
    for (method, path), reply in REPLIES.items():
        fp.script(method, path, *first, reply)


class Workers:
    """One thread per operation. In each phase every thread runs its
    operation ROUNDS times; phases begin and end for all threads together."""

    def __init__(self, operations):
        self.errors = []
        self._begin = threading.Barrier(len(operations) + 1, timeout=BARRIER_TIMEOUT)
        self._end = threading.Barrier(len(operations) + 1, timeout=BARRIER_TIMEOUT)
        self._done = False
        self._threads = [threading.Thread(target=self._run, args=(op,)) for op in operations]

    def _run(self, operation):
        while True:
            self._begin.wait()
            if self._done:
                return
            for _ in range(ROUNDS):
                try:
                    operation()
                except Exception as error:  # noqa: BLE001 - every failure is a finding
                    self.errors.append(error)
            self._end.wait()

    def phase(self):
        self._begin.wait()
        self._end.wait()

    def __enter__(self):
        for thread in self._threads:
            thread.start()
        return self

    def __exit__(self, *exc):
        self._done = True
        self._begin.wait()
        for thread in self._threads:
            thread.join()


class FileWatcher:
    """Reads the credentials file over and over while the threads work."""

    def __init__(self, path):
        self.path = path
        self.reads = 0
        self.problems = []
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._watch)

    def _watch(self):
        for _ in range(1_000_000):
            if self._stop.is_set():
                return
            try:
                mode = os.stat(self.path).st_mode & 0o777
                keys = sorted(json.loads(self.path.read_text()))
            except (OSError, ValueError) as error:
                self.problems.append(repr(error))
                continue
            if mode != 0o600 or keys != CREDENTIAL_KEYS:
                self.problems.append((oct(mode), keys))
            self.reads += 1
            time.sleep(0.001)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()


def tokens(requests):
    return {r.header("basictoken") for r in requests if r.path != LOGIN_PATH}


def logins(requests):
    return [r for r in requests if r.path == LOGIN_PATH]


def test_threads_share_a_platform_through_token_refreshes(fake_platform, tmp_path):
    path = tmp_path / "credentials.json"
    stamp = int(time.time()) - TOKEN_LIFETIME + FRESH_FOR
    path.write_text(json.dumps({"api_key": "key", "access_token": "stored", "token_obtained_at": stamp}))
    path.chmod(0o600)
    script(fake_platform, "by-age")
    platform = vn.NorvalePlatform.from_credentials(domain=fake_platform.domain, credentials_path=str(path))
    backend = platform.get_backend("norvale-kc")
    task = backend.run(["H Q0", "X Q0"], 10)
    operations = [
        lambda: task.wait_raw(timeout=30, poll_interval=0.05),
        task.status,
        platform.list_backends,
        lambda: backend.run(["H Q0", "X Q0"], 10),
    ]
    for _ in range(10 * (FRESH_FOR + 1)):  # until the stored token is old
        if time.time() >= stamp + TOKEN_LIFETIME:
            break
        time.sleep(0.1)

    with FileWatcher(path) as watcher, Workers(operations) as workers:
        workers.phase()  # every call finds the token old
        aged = len(fake_platform.requests())
        script(fake_platform, "after-401", first=[Reply(status=401)])
        workers.phase()  # the first request of each kind is refused with 401
        refused = len(fake_platform.requests())
        workers.phase()  # all on the token of the last refresh
    log = fake_platform.requests()

    assert workers.errors == []
    assert watcher.problems == [] and watcher.reads > 0
    assert {dict(r.form())["openId"] for r in logins(log)} == {"key"}
    # Up to the first login the stored token, from then on the renewed one.
    first_login = log.index(logins(log)[0])
    assert tokens(log[:first_login]) <= {"stored"}
    assert tokens(log[first_login:aged]) == {"by-age"}
    assert 1 <= len(logins(log[aged:refused])) <= len(REPLIES)
    assert logins(log[refused:]) == []
    assert tokens(log[refused:]) == {"after-401"}
    assert json.loads(path.read_text())["access_token"] == "after-401"
    assert path.stat().st_mode & 0o777 == 0o600
