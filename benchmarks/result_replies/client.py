"""One measured side of the benchmark, in a process of its own so that its
peak memory is its own. Prints one JSON line: the seconds taken, the peak
resident memory in KiB, and a digest of the results to compare the sides.

    python3 client.py module PORT SHOTS   this module: TaskHandle.status()
    python3 client.py plain PORT SHOTS CA http.client + json.loads + Counter
    python3 client.py loads FILE REPEAT   json.loads alone, best of REPEAT

`vemra` and `_vemra_norvale` are found on PYTHONPATH, set by run.py.
"""

import collections
import http.client
import json
import math
import ssl
import sys
import time

import vemra
import vemra.device

SUBMIT_PATH = "/ruvo-quantum/sdk/experiment/submit"
RESULT_PATH = "/ruvo-quantum/sdk/experiment/result/find"


def peak_kib():
    """The high-water mark of this process image's resident memory. (The
    rusage figures would also count what the parent held when it started
    this process.)"""
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM in /proc/self/status")


def digest(results):
    return [[r.task_id, r.num_bits, len(r.counts), sum(r.counts.values())] for r in results]


def make_result(task_id, qubits, shots, counts):
    result = vemra.device.ExecutionResult(task_id, [vemra.Qubit(q) for q in qubits], shots,
                                          len(qubits), None)
    result.start()
    result.finish(counts)
    result.calc_probabilities()
    return result


def module_side(port, shots):
    import _vemra_norvale as vn
    platform = vn.NorvalePlatform.login("bench-key", domain=f"127.0.0.1:{port}",
                                        save_credentials=False)
    # The submission opens the connection that the query then finds open.
    task = platform.submit(["H Q0"], shots, "norvale-kc")
    start = time.perf_counter()
    results = task.status()
    return time.perf_counter() - start, results


def plain_results(body, shots):
    """What a plain Python client does with the reply."""
    reply = json.loads(body)
    if reply.get("code") != 0 or reply.get("data") is None:
        raise RuntimeError(f"API error {reply.get('code')}: {reply.get('message')}")
    results = []
    for entry in reply["data"]["experimentResultModelList"]:
        task_id = entry.get("experimentTaskId") or entry.get("queryId") or "unknown"
        rows = entry.get("resultStatus")
        if rows and len(rows) > 1:
            qubits = [q for q in rows[0] if type(q) is int and q >= 0]
            width = len(qubits)
            tally = collections.Counter(tuple(row) for row in rows[1:] if len(row) == width)
            counts = {"".join(["1" if b == 1 else "0" for b in reversed(outcome)]): n
                      for outcome, n in tally.items()}
            results.append(make_result(task_id, qubits, shots, counts))
            continue
        table = entry.get("probability")
        if isinstance(table, str):
            table = json.loads(table)
        if table:
            width = max(len(key) for key in table)
            counts = {}
            for key, p in table.items():
                x = p * shots
                n = math.floor(x) + (x - math.floor(x) >= 0.5)
                if n > 0:
                    counts[key] = n
            results.append(make_result(task_id, range(width), shots, counts))
    return results


def plain_side(port, shots, ca_file):
    connection = http.client.HTTPSConnection("127.0.0.1", port,
                                             context=ssl.create_default_context(cafile=ca_file))
    headers = {"Content-Type": "application/json", "basictoken": "bench-token"}
    # As the module's submission does, this opens the connection first.
    connection.request("POST", SUBMIT_PATH, body=b"{}", headers=headers)
    connection.getresponse().read()
    start = time.perf_counter()
    connection.request("POST", RESULT_PATH, body=json.dumps({"query_ids": ["bench-task"]}),
                       headers=headers)
    results = plain_results(connection.getresponse().read(), shots)
    return time.perf_counter() - start, results


def loads_side(path, repeat):
    with open(path, encoding="ascii") as f:
        text = f.read()
    best = math.inf
    for _ in range(repeat):
        start = time.perf_counter()
        document = json.loads(text)
        best = min(best, time.perf_counter() - start)
        del document
    return best


def main():
    mode = sys.argv[1]
    if mode == "loads":
        seconds, results = loads_side(sys.argv[2], int(sys.argv[3])), []
    elif mode == "module":
        seconds, results = module_side(int(sys.argv[2]), int(sys.argv[3]))
    else:
        seconds, results = plain_side(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    print(json.dumps({"seconds": seconds, "peak_kib": peak_kib(), "digest": digest(results)}))


if __name__ == "__main__":
    main()
