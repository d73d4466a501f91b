"""Test CA and server certificate, made once per process and kept in files.

Making an RSA key takes a noticeable fraction of a second, so every fake
platform started from one test process shares the same CA and certificate.
The files live in a temporary directory removed when the process exits.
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
_files = None


def test_certificates():
    """The process-wide CA and server certificate files, made on first use."""
    global _files
    with _lock:
        if _files is None:
            _files = _make_files()
        return _files


def _make_files():
    directory = tempfile.mkdtemp(prefix="fake-platform-tls-")
    atexit.register(shutil.rmtree, directory, True)
    ca = trustme.CA()
    cert = ca.issue_cert(*SERVER_IDENTITIES)
    files = CertFiles(
        ca_file=os.path.join(directory, "ca.pem"),
        chain_file=os.path.join(directory, "server-chain.pem"),
        key_file=os.path.join(directory, "server-key.pem"),
    )
    ca.cert_pem.write_to_path(files.ca_file)
    for blob in cert.cert_chain_pems:
        blob.write_to_path(files.chain_file, append=True)
    cert.private_key_pem.write_to_path(files.key_file)
    return files
