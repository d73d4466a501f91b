"""The platform's paths and reply shapes, for scripting the fake platform.

Where the client relies on a key, the key is the platform's own. The rest
(extra keys beside the access token, the display names, the values of a
result's "status", the figures of a device configuration) is a plausible
choice of ours: the client must ignore it or treat it as given.
"""

import json

from fake_platform.wire import Reply

LOGIN_PATH = "/ruvo-auth/oauth2/sdk/opnId"
DEVICE_LIST_PATH = "/ruvo-quantum/sdk/quantumComputer/list"
SUBMIT_PATH = "/ruvo-quantum/sdk/experiment/submit"
RESULT_PATH = "/ruvo-quantum/sdk/experiment/result/find"
CONFIG_PATH_PREFIX = "/ruvo-quantum/sdk/experiment/download/config/"
CONFIG_PATTERN = CONFIG_PATH_PREFIX + "*"


def config_path(device_code):
    return CONFIG_PATH_PREFIX + device_code


class _Omit:
    def __repr__(self):
        return "OMIT"


OMIT = _Omit()  # leaves a key out of a built object

# Values of a result entry's "status"; the client never reads them.
RESULT_QUEUED = 0
RESULT_RUNNING = 1
RESULT_FINISHED = 2

# Device status and pricing codes as the platform sends them.
STATUS_RUNNING, STATUS_CALIBRATION, STATUS_MAINTENANCE, STATUS_OFFLINE, STATUS_UPGRADING = range(5)
TOLL_FREE, TOLL_PAID = 1, 2


def _without_omitted(pairs):
    return {k: v for k, v in pairs if v is not OMIT}


def envelope(data, code=0, message=None):
    """{"code", "message", "data"}; a None message and OMIT data are left out."""
    return _without_omitted([
        ("code", code),
        ("message", OMIT if message is None else message),
        ("data", data),
    ])


def envelope_reply(data, code=0, message=None, status=200, **behaviour):
    return Reply.json(envelope(data, code, message), status=status, **behaviour)


def error_reply(code, message=None, status=200, **behaviour):
    """An envelope with a nonzero code and no data."""
    return envelope_reply(OMIT, code, message, status=status, **behaviour)


def login_reply(token, **behaviour):
    """A successful login. Beside "access_token" the data carries the keys an
    OAuth token reply usually has; the client must skip them."""
    return envelope_reply({"access_token": token, "token_type": "bearer",
                           "expires_in": 10800}, **behaviour)


def device(code, name=None, status=STATUS_RUNNING, is_toll=TOLL_FREE, **extra):
    """One device-list entry; name None uses the code, OMIT leaves keys out."""
    entry = _without_omitted([
        ("code", code),
        ("name", code if name is None else name),
        ("status", status),
        ("isToll", is_toll),
    ])
    entry.update(extra)
    return entry


def device_list_reply(*devices, **behaviour):
    return envelope_reply(list(devices), **behaviour)


def submit_reply(task_ids, **behaviour):
    return envelope_reply({"query_ids": list(task_ids)}, **behaviour)


def shot_rows(qubits, counts):
    """"resultStatus" rows for `counts` ({bit string text: count}): the qubit
    row, then one row per shot whose element i is the outcome of qubits[i].
    A text's rightmost character is the first measured qubit."""
    n = len(qubits)
    rows = [list(qubits)]
    for text, count in counts.items():
        if len(text) != n or set(text) - {"0", "1"}:
            raise ValueError(f"{text!r} is not a {n}-bit outcome")
        rows += [[int(text[n - 1 - i]) for i in range(n)] for _ in range(count)]
    return rows


def finished_result(task_id, qubits, counts, with_probability=True):
    """A finished entry: shot rows and, as the platform also sends, the
    probability table of the same counts."""
    entry = {"experimentTaskId": task_id, "status": RESULT_FINISHED,
             "resultStatus": shot_rows(qubits, counts)}
    if with_probability:
        total = sum(counts.values())
        entry["probability"] = {k: v / total for k, v in counts.items()} if total else {}
    return entry


def probability_result(task_id, table, as_text=False):
    """A finished entry with a probability table only (as JSON text when as_text)."""
    return {"experimentTaskId": task_id, "status": RESULT_FINISHED, "resultStatus": None,
            "probability": json.dumps(table) if as_text else table}


def pending_result(task_id, status=RESULT_RUNNING):
    return {"experimentTaskId": task_id, "status": status,
            "resultStatus": None, "probability": None}


def query_reply(*entries, **behaviour):
    return envelope_reply({"experimentResultModelList": list(entries)}, **behaviour)


def _param_array(names, values):
    return {"param_list": list(values), "qubit_used": list(names)}


def device_config(qubits=5, couplers=None, disabled_qubits="", disabled_couplers="",
                  fidelity_0=None, fidelity_1=None,
                  calibration_time="2024-05-01 08:00:00", computer_id="cfg-test"):
    """A device-configuration document.

    qubits: a number n (names Q0 .. Q{n-1}) or a list of names.
    couplers: {coupler name: [qubit name, qubit name]}; by default a chain
    C0 = [Q0, Q1], C1 = [Q1, Q2], ...
    fidelity_0, fidelity_1: {qubit name: fidelity}; by default every qubit.
    """
    names = [f"Q{i}" for i in range(qubits)] if isinstance(qubits, int) else list(qubits)
    if couplers is None:
        couplers = {f"C{i}": [a, b] for i, (a, b) in enumerate(zip(names, names[1:]))}
    if fidelity_0 is None:
        fidelity_0 = {q: round(0.98 - 0.005 * i, 4) for i, q in enumerate(names)}
    if fidelity_1 is None:
        fidelity_1 = {q: round(0.94 - 0.005 * i, 4) for i, q in enumerate(names)}

    def per_qubit(base, step):
        return _param_array(names, [round(base + step * i, 4) for i in range(len(names))])

    return {
        "calibrationTime": calibration_time,
        "computerId": computer_id,
        "disabledQubits": disabled_qubits,
        "disabledCouplers": disabled_couplers,
        "overview": {
            "qubits": names, "coupler_map": couplers,
            "T1": 42.5, "T2": 18.25, "cz_error": 1.8, "1q_gate_error": 0.12,
            "readout_error": 4.5,
        },
        "qubit": {
            "frequency": {"f01": per_qubit(4.85, 0.02)},
            "relatime": {"T1": per_qubit(40.0, 1.0), "T2": per_qubit(17.0, 0.5)},
            "singleQubit": {"gate error": per_qubit(0.1, 0.01)},
        },
        "readout": {
            "readoutArray": {
                "Readout Error": per_qubit(4.0, 0.25),
                "|0> readout fidelity": _param_array(fidelity_0.keys(), fidelity_0.values()),
                "|1> readout fidelity": _param_array(fidelity_1.keys(), fidelity_1.values()),
            },
        },
        "twoQubitGate": {
            "czGate": {"gate error": _param_array(
                couplers.keys(), [round(1.5 + 0.1 * i, 4) for i in range(len(couplers))])},
        },
    }


def grid_couplers(names, columns):
    """Couplers of a square grid over `names` laid out row by row, `columns`
    to a row: each qubit to its right neighbour, then to the one below, named
    C0, C1, ... in that order."""
    couplers = {}
    for i, name in enumerate(names):
        if i % columns + 1 < columns and i + 1 < len(names):
            couplers[f"C{len(couplers)}"] = [name, names[i + 1]]
        if i + columns < len(names):
            couplers[f"C{len(couplers)}"] = [name, names[i + columns]]
    return couplers


def grid_device_config(rows=6, columns=6, disabled_qubits="Q7, Q20", disabled_couplers="C3,C15",
                       **options):
    """A device-configuration document of a rows x columns grid with every
    section filled and a few qubits and couplers disabled."""
    names = [f"Q{i}" for i in range(rows * columns)]
    return device_config(names, grid_couplers(names, columns), disabled_qubits=disabled_qubits,
                         disabled_couplers=disabled_couplers, **options)


def config_reply(config, as_text=False, **behaviour):
    """A configuration download reply; as_text sends the document as a JSON string."""
    return envelope_reply(json.dumps(config) if as_text else config, **behaviour)
