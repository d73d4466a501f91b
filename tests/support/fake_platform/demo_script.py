"""A default script: a platform that logs in, lists a few devices, accepts
submissions and answers result queries and configuration downloads."""

from fake_platform.builders import (
    CONFIG_PATTERN, DEVICE_LIST_PATH, LOGIN_PATH, RESULT_PATH, STATUS_CALIBRATION,
    STATUS_OFFLINE, STATUS_RUNNING, SUBMIT_PATH, TOLL_FREE, TOLL_PAID, config_reply, device,
    device_config, device_list_reply, finished_result, login_reply, pending_result,
    probability_result, query_reply, submit_reply)

DEMO_TOKEN = "demo-access-token"
DEMO_TASK_IDS = ("demo-task-1", "demo-task-2")


def default_routes():
    """(method, path, [replies]) for every endpoint of the platform."""
    first, second = DEMO_TASK_IDS
    return [
        ("POST", LOGIN_PATH, [login_reply(DEMO_TOKEN)]),
        ("GET", DEVICE_LIST_PATH, [device_list_reply(
            device("norvale-ka", "Norvale KA", STATUS_RUNNING, TOLL_FREE),
            device("norvale-kd", "Norvale KD", STATUS_CALIBRATION, TOLL_PAID),
            device("norvale_sim", "Norvale simulator", STATUS_RUNNING, TOLL_FREE),
            device("norvale-p1", "Norvale photonic", STATUS_OFFLINE, TOLL_PAID),
            device("partner-q20", "Partner device", STATUS_RUNNING, TOLL_PAID),
        )]),
        ("POST", SUBMIT_PATH, [submit_reply(DEMO_TASK_IDS)]),
        ("POST", RESULT_PATH, [
            query_reply(pending_result(first), pending_result(second)),
            query_reply(
                finished_result(first, [0, 1], {"00": 489, "11": 511}),
                probability_result(second, {"0": 0.25, "1": 0.75})),
        ]),
        # With readout fidelities for every qubit: a wait in mode auto corrects
        # the counts read from shot rows.
        ("GET", CONFIG_PATTERN, [config_reply(device_config(5, disabled_qubits="Q3"))]),
    ]
