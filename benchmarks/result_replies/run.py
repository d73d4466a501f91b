#!/usr/bin/python3
"""Result replies read by this module against a plain Python client.

Each case serves one result-query reply over an open HTTPS connection from a
server of its own on 127.0.0.1 and times, in separate processes, this
module's TaskHandle.status() and a plain Python client (http.client,
json.loads, collections.Counter and the same vemra calls) on the same bytes;
the last case times the pull reader alone against json.loads of the same
text. Prints the best time of --repeat runs, MB/s, peak memory and the ratio,
and whether the targets are met:
- shot rows: at least 3 times faster, and no more peak memory;
- the probability table and the reader alone: at least 3 times faster.

    benchmarks/result_replies/run.py [--build DIR] [--repeat N] [--case NAME]... [--stand-in]

The module and the C++ benchmark come from --build (VEMRA_BUILD_DIR, else
build/). Both sides call a minimal `vemra` of the benchmark's own unless
--stand-in picks the test stand-in, whose checks of every key in Python
would outweigh what is measured.

What this benchmark showed, and the places that name it:
- TextSource::value builds its one result in the caller's place on every
  path: a token made in a result of its own and copied out cost more than
  reading it, on every value of a reply.
- A large Counts map filled in hash order writes all over its bucket array,
  and its list of entries, which building the probabilities, converting to
  Python and freeing all walk, comes out scattered as well; filled in bucket
  order (client/bucket_order.h) the replies of a million shot rows with all
  outcomes distinct read markedly faster.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))

from fake_platform.certs import test_certificates  # noqa: E402
from helper_process import HelperProcess  # noqa: E402

import replies  # noqa: E402

TARGET_RATIO = 3.0
SHOTS = 100_000  # the shots of the submission; a probability table's counts scale with them

# name, what the reply holds, how to make it, whether the memory target applies
CASES = [
    ("rows-100k", "100k shots x 50 qubits, 1024 outcomes",
     lambda: replies.shot_rows_reply(100_000, distinct=False), True),
    ("rows-100k-distinct", "100k shots x 50 qubits, all distinct",
     lambda: replies.shot_rows_reply(100_000, distinct=True), True),
    ("rows-1m", "1M shots x 50 qubits, 1024 outcomes",
     lambda: replies.shot_rows_reply(1_000_000, distinct=False), True),
    ("rows-1m-distinct", "1M shots x 50 qubits, all distinct",
     lambda: replies.shot_rows_reply(1_000_000, distinct=True), True),
    ("table-2^16", "probability table of 2^16 outcomes",
     replies.probability_reply, False),
]
READER_CASE = "rows-100k"  # the 10 MB reply that the reader alone reads


class Run:
    def __init__(self, seconds, peak_kib, digest=None):
        self.seconds = seconds
        self.peak_kib = peak_kib
        self.digest = digest


def run_child(argv, env):
    proc = subprocess.run(argv, stdout=subprocess.PIPE, env=env, check=True)
    return proc.stdout


def python_child(args, env):
    answer = json.loads(run_child([sys.executable, os.path.join(HERE, "client.py")] + args, env))
    return Run(answer["seconds"], answer["peak_kib"], answer["digest"])


def best(runs):
    """The fastest run, with the highest peak memory of all of them."""
    fastest = min(runs, key=lambda r: r.seconds)
    return Run(fastest.seconds, max(r.peak_kib for r in runs), fastest.digest)


def measure_reply(reply_file, repeat, env, certs):
    server = HelperProcess([sys.executable, os.path.join(HERE, "server.py"), certs.chain_file,
                            certs.key_file, reply_file], start_timeout=30, env=env)
    try:
        port = str(server.ready["port"])
        module_runs, plain_runs = [], []
        for _ in range(repeat):
            module_runs.append(python_child(["module", port, str(SHOTS)], env))
            plain_runs.append(python_child(["plain", port, str(SHOTS), certs.ca_file], env))
    finally:
        server.stop(timeout=10)
    module, plain = best(module_runs), best(plain_runs)
    if module.digest != plain.digest:
        raise RuntimeError(f"the sides disagree: {module.digest} against {plain.digest}")
    return module, plain


def measure_reader(reply_file, repeat, env, build):
    bench = os.path.join(build, "client", "vemra_client_bench")
    out = run_child([bench, "--benchmark_filter=^BM_PullReader$", "--benchmark_format=json",
                     f"--benchmark_repetitions={repeat}"], dict(env, VEMRA_BENCH_REPLY=reply_file))
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    cpp = Run(min(b["real_time"] for b in runs) / 1e3,  # from milliseconds
              max(b["peak_kib"] for b in runs))
    loads = python_child(["loads", reply_file, str(repeat)], env)
    return cpp, loads


def row(label, size, first, second, memory_target):
    ratio = second.seconds / first.seconds
    met = ratio >= TARGET_RATIO and (not memory_target or first.peak_kib <= second.peak_kib)
    mib = lambda run: f"{run.peak_kib / 1024:7.0f} MiB"
    rate = lambda run: f"{size / run.seconds / 1e6:7.1f} MB/s"
    return (f"{label:<40} {size / 1e6:6.1f} MB | {first.seconds:7.3f} s {rate(first)} {mib(first)} |"
            f" {second.seconds:7.3f} s {rate(second)} {mib(second)} | {ratio:5.1f}x"
            f"  {'met' if met else 'NOT MET'}"), met


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.environ.get("VEMRA_BUILD_DIR",
                                                          os.path.join(ROOT, "build")))
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--case", action="append", choices=[c[0] for c in CASES] + ["reader"],
                        help="only these cases (all when none is named)")
    parser.add_argument("--stand-in", action="store_true")
    args = parser.parse_args()
    chosen = set(args.case or [c[0] for c in CASES] + ["reader"])
    build = os.path.abspath(args.build)

    vemra_dir = (os.path.join(ROOT, "tests", "support") if args.stand_in
                 else os.path.join(HERE, "minimal_vemra"))
    certs = test_certificates()
    env = dict(os.environ, SSL_CERT_FILE=certs.ca_file,
               PYTHONPATH=os.pathsep.join([vemra_dir, os.path.join(build, "python"),
                                           os.path.join(ROOT, "tests", "support")]))
    print(f"vemra: {'the test stand-in' if args.stand_in else 'a minimal one of the benchmark (the same calls, no checks)'}"
          f", both sides; best of {args.repeat} runs, each in its own process\n")
    print(f"{'reply':<40} {'size':>9} | {'this module':^32} | {'plain Python':^32} | ratio")

    all_met = True
    with tempfile.TemporaryDirectory(prefix="result-replies-") as folder:
        files = {}
        for name, label, make, memory_target in CASES:
            if name not in chosen and not (name == READER_CASE and "reader" in chosen):
                continue
            files[name] = os.path.join(folder, name + ".json")
            with open(files[name], "wb") as f:
                f.write(make())
            if name not in chosen:
                continue
            module, plain = measure_reply(files[name], args.repeat, env, certs)
            line, met = row(label, os.path.getsize(files[name]), module, plain, memory_target)
            print(line, flush=True)
            all_met &= met
        if "reader" in chosen:
            cpp, loads = measure_reader(files[READER_CASE], args.repeat, env, build)
            line, met = row("pull reader alone vs json.loads", os.path.getsize(files[READER_CASE]),
                            cpp, loads, False)
            print(line)
            all_met &= met
    print("\ntargets " + ("met" if all_met else "NOT met") + (" in the cases named" if args.case else ""))
    return 0 if all_met else 1


if __name__ == "__main__":
    sys.exit(main())
