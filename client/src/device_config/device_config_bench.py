"""Reading and building a 1000-qubit device configuration, next to Python's
json.loads on the same bytes, measured in one run. The target: reading and
building, as the download does, takes no longer than json.loads alone.

    scripts/build && /usr/bin/python3 client/src/device_config/device_config_bench.py

Runs the C++ benchmark (which writes its generated document to a temporary
file) and times json.loads on that file's bytes, in turns, round after round,
so that a busy spell of the machine falls on both sides alike; prints the
medians over the rounds.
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
ROUNDS = 7
CASES = ("BM_ReadAndBuild", "BM_ReadRecords", "BM_BuildDevice", "BM_ReadAndBuildThroughTree")


def cpp_times(document_path):
    """Real time in ms of each C++ case, from one run of the benchmark."""
    env = dict(os.environ, VEMRA_DEVICE_CONFIG_DOCUMENT=document_path)
    out = subprocess.run(
        [BENCH, "--benchmark_format=json", "--benchmark_min_time=0.2",
         "--benchmark_filter=^(" + "|".join(CASES) + ")$"],
        env=env, check=True, capture_output=True, text=True).stdout
    scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6}
    return {run["run_name"]: run["real_time"] * scale[run["time_unit"]]
            for run in json.loads(out)["benchmarks"]}


def json_loads_time(data):
    """Time in ms of one json.loads of `data`, averaged over a round of calls."""
    loops = 150
    return timeit.timeit(lambda: json.loads(data), number=loops) / loops * 1e3


def main():
    if not os.path.exists(BENCH):
        sys.exit(f"{BENCH} is missing: run scripts/build first")
    cpp = {case: [] for case in CASES}
    loads = []
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "device_config.json")
        for _ in range(ROUNDS):
            for case, time in cpp_times(path).items():
                cpp[case].append(time)
            with open(path, "rb") as f:
                data = f.read()
            loads.append(json_loads_time(data))
    document = json.loads(data)
    qubits = len(document["overview"]["qubits"])
    couplers = len(document["overview"]["coupler_map"])
    median = {case: statistics.median(times) for case, times in cpp.items()}
    both = median["BM_ReadAndBuild"]
    loads_median = statistics.median(loads)
    print(f"document: {len(data)} bytes, {qubits} qubits, {couplers} couplers "
          f"(medians of {ROUNDS} rounds)")
    print(f"  read the records from the text         {median['BM_ReadRecords']:8.3f} ms")
    print(f"  build the device from the records      {median['BM_BuildDevice']:8.3f} ms")
    print(f"  read and build, as the download does   {both:8.3f} ms")
    print(f"  read and build through a JSON tree     {median['BM_ReadAndBuildThroughTree']:8.3f} ms")
    print(f"  Python json.loads on the same bytes    {loads_median:8.3f} ms")
    verdict = "met" if both <= loads_median else "not met"
    print(f"  read and build / json.loads            {both / loads_median:8.2f}"
          f"  (target at most 1: {verdict})")


if __name__ == "__main__":
    main()
