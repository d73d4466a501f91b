"""A short session with the _vemra_norvale module against a local fake of the
Norvale platform: a real HTTPS server on 127.0.0.1 with a test certificate
authority, trusted through SSL_CERT_FILE."""

import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# The fake platform, and a stand-in for the sibling package `vemra` that
# receives the results.
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))

from fake_platform.demo_script import default_routes  # noqa: E402
from fake_platform.platform import FakePlatform  # noqa: E402

import _vemra_norvale as vn  # noqa: E402


def main():
    print("module classes:", ", ".join(vn.__all__))
    with FakePlatform() as fp, tempfile.TemporaryDirectory() as home:
        fp.script_routes(default_routes())
        os.environ["SSL_CERT_FILE"] = fp.ca_file
        credentials = os.path.join(home, "credentials.json")

        platform = vn.NorvalePlatform.login("demo-api-key", domain=fp.domain, credentials_path=credentials)
        print("logged in:", platform)
        print("credentials file:", open(credentials).read().replace("\n", " "))

        again = vn.NorvalePlatform.from_credentials(domain=fp.domain, credentials_path=credentials)
        print("reloaded from the credentials file:", again)

        print("backends:")
        for backend in platform.list_backends():
            print(f"  {backend!r:80} {backend.display_name!r}, toll {backend.toll}, "
                  f"available {backend.is_available()}")

        backend = platform.get_backend("norvale-ka")
        task = backend.run(["H Q0\nCZ Q0 Q1\nM Q0\nM Q1", "X Q0\nM Q0"], shots=1000)
        print("submitted:", task, "task ids", task.task_ids, "at", task.submitted_at)
        print("first snapshot:", task.status())
        raw = task.wait_raw(timeout=30.0, poll_interval=0.2)
        for result in raw:
            print(f"  result {result.task_id}: counts {result.counts}, probabilities {result.probabilities}")

        device = backend.device_config()
        print(f"device {device.name}: {backend.num_qubits()} qubits, native gates",
              ", ".join(gate.gate.name for gate in device.native_gates))

        direct = platform.submit(["H Q0\nM Q0"], 100, "norvale_sim", calibration_mode="disabled")
        print("submitted without a backend object:", direct)

        try:
            platform.get_backend("norvale-zz")
        except vn.NorvaleError as error:
            print("get_backend('norvale-zz') ->", type(error).__name__, error)

        # Calibration mode auto on a superconducting device: the wait downloads
        # the device's configuration and corrects the counts read from shot
        # rows with its readout fidelities; a probability table stays as it is.
        print("mitigated wait:")
        for before, result in zip(raw, task.wait(timeout=30.0, poll_interval=0.2)):
            print(f"  result {result.task_id}: counts {result.counts} (raw {before.counts})")


if __name__ == "__main__":
    main()
