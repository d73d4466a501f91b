"""Test CA and server certificates, made once per process and kept in files.

Making an RSA key takes a noticeable fraction of a second, so every fake
platform started from one test process shares the same CA and, unless a test
asks for another, the same certificate. The files live in a temporary
directory removed when the process exits.
"""

import atexit
import os
import shutil
import tempfile
import threading
from dataclasses import dataclass

import trustme

SERVER_IDENTITIES = ("127.0.0.1", "localhost")


@dataclass(frozen=True)
class CertFiles:
    ca_file: str  # PEM of the test CA: what SSL_CERT_FILE points to
    chain_file: str  # server certificate chain (leaf first), PEM
    key_file: str  # server private key, PEM


_lock = threading.Lock()
_ca = None
_directory = None
_files = {}  # (identities, not_after) -> CertFiles


def test_certificates():
    """The process-wide CA and server certificate files, made on first use."""
    return issue_certificate(*SERVER_IDENTITIES)


def issue_certificate(*identities, not_after=None):
    """Files of a server certificate from the test CA for `identities`
    (host names or addresses), valid until `not_after` (a datetime; None for
    years ahead). Made once per process for each choice: a fake platform
    started with one that names other identities, or that has expired, is
    what a client must refuse."""
    key = (identities, not_after)
    with _lock:
        if key not in _files:
            _files[key] = _make_files(identities, not_after, name=f"server-{len(_files)}")
        return _files[key]


def _make_files(identities, not_after, name):
    global _ca, _directory
    if _ca is None:
        _directory = tempfile.mkdtemp(prefix="fake-platform-tls-")
        atexit.register(shutil.rmtree, _directory, True)
        _ca = trustme.CA()
        _ca.cert_pem.write_to_path(os.path.join(_directory, "ca.pem"))
    cert = _ca.issue_cert(*identities, not_after=not_after)
    files = CertFiles(
        ca_file=os.path.join(_directory, "ca.pem"),
        chain_file=os.path.join(_directory, f"{name}-chain.pem"),
        key_file=os.path.join(_directory, f"{name}-key.pem"),
    )
    for blob in cert.cert_chain_pems:
        blob.write_to_path(files.chain_file, append=True)
    cert.private_key_pem.write_to_path(files.key_file)
    return files
