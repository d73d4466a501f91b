"""The result-query replies of the benchmark, written as compact JSON files."""

import json
import random

QUBITS = 50
TABLE_WIDTH = 16
TASK_ID = "bench-task"


def _envelope_around(entry_text):
    return ('{"code":0,"message":"success","data":{"experimentResultModelList":[' + entry_text
            + ']}}').encode("ascii")


def _shot_row_text(value):
    # Element i is the outcome of qubit i: bit i of the value.
    return "[" + ",".join("1" if value >> i & 1 else "0" for i in range(QUBITS)) + "]"


def shot_rows_reply(shots, distinct, seed=12):
    """`shots` rows of QUBITS qubits: drawn from 1024 outcomes, or all distinct."""
    rng = random.Random(seed)
    if distinct:
        rows = [_shot_row_text(v) for v in rng.sample(range(1 << QUBITS), shots)]
    else:
        outcomes = [_shot_row_text(v) for v in rng.sample(range(1 << QUBITS), 1024)]
        rows = [outcomes[rng.randrange(1024)] for _ in range(shots)]
    qubit_row = "[" + ",".join(str(q) for q in range(QUBITS)) + "]"
    entry = ('{"experimentTaskId":"' + TASK_ID + '","status":2,"resultStatus":[' + qubit_row + ","
             + ",".join(rows) + "]}")
    return _envelope_around(entry)


def probability_reply(seed=12):
    """A table of all 2^TABLE_WIDTH outcomes with random probabilities."""
    rng = random.Random(seed)
    weights = [rng.random() for _ in range(1 << TABLE_WIDTH)]
    total = sum(weights)
    table = {format(v, f"0{TABLE_WIDTH}b"): w / total for v, w in enumerate(weights)}
    entry = ('{"experimentTaskId":"' + TASK_ID + '","status":2,"resultStatus":null,"probability":'
             + json.dumps(table, separators=(",", ":")) + "}")
    return _envelope_around(entry)
