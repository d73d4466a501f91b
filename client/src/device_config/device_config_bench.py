"""Reading and building a 1000-qubit device configuration, next to Python's
json.loads on the same bytes, measured in one run.

    scripts/build && /usr/bin/python3 client/src/device_config/device_config_bench.py

Runs the C++ benchmark (which writes its generated document to a temporary
file), then times json.loads on that file's bytes, and prints the medians.
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import timeit

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
BUILD = os.environ.get("VEMRA_BUILD_DIR", os.path.join(ROOT, "build"))
BENCH = os.path.join(BUILD, "client", "vemra_device_config_bench")
REPETITIONS = 5


def cpp_medians(document_path):
    """Median real time in ms of each C++ benchmark."""
    env = dict(os.environ, VEMRA_DEVICE_CONFIG_DOCUMENT=document_path)
    out = subprocess.run(
        [BENCH, "--benchmark_format=json", f"--benchmark_repetitions={REPETITIONS}",
         "--benchmark_filter=BM_(ReadConfigText|BuildDeviceConfig|ReadAndBuild)$"],
        env=env, check=True, capture_output=True, text=True).stdout
    medians = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("aggregate_name") == "median":
            scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[run["time_unit"]]
            medians[run["run_name"]] = run["real_time"] * scale
    return medians


def json_loads_median(data):
    """Median time in ms of json.loads on `data`, over REPETITIONS rounds."""
    loops = 50
    rounds = timeit.repeat(lambda: json.loads(data), number=loops, repeat=REPETITIONS)
    return statistics.median(rounds) / loops * 1e3


def main():
    if not os.path.exists(BENCH):
        sys.exit(f"{BENCH} is missing: run scripts/build first")
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "device_config.json")
        cpp = cpp_medians(path)
        with open(path, "rb") as f:
            data = f.read()
    loads = json_loads_median(data)
    document = json.loads(data)
    qubits = len(document["overview"]["qubits"])
    couplers = len(document["overview"]["coupler_map"])
    both = cpp["BM_ReadAndBuild"]
    print(f"document: {len(data)} bytes, {qubits} qubits, {couplers} couplers "
          f"(medians of {REPETITIONS} runs)")
    print(f"  read the text into a JSON tree        {cpp['BM_ReadConfigText']:8.3f} ms")
    print(f"  build the DeviceConfig from the tree  {cpp['BM_BuildDeviceConfig']:8.3f} ms")
    print(f"  read and build                        {both:8.3f} ms")
    print(f"  Python json.loads on the same bytes   {loads:8.3f} ms")
    print(f"  read and build / json.loads           {both / loads:8.2f}")


if __name__ == "__main__":
    main()
