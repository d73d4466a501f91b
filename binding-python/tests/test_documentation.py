"""The documentation texts that are part of the interface, compared whole."""

import pytest

import _vemra_norvale as vn

PLATFORM_DOMAIN = '`"%s"`' % vn.NorvaleConfig().domain  # the production host
DURATION_ARGUMENTS = (
    "# Arguments\n"
    "* `timeout` - Maximum wall-clock time to wait, in seconds (default: `120.0`).\n"
    "* `poll_interval` - Time between consecutive poll requests, in seconds (default: `5.0`)."
)

TEXTS = [
    (vn.TaskHandle,
     "A batch of circuits submitted to the Norvale quantum cloud platform.\n\n"
     "Obtained from `NorvaleBackend.run()` or `NorvalePlatform.submit()`.\n"
     "Use `wait()` to block until all results are available, or `status()` for\n"
     "a non-blocking snapshot of available results.\n\n"
     "Results are returned as `vemra.device.ExecutionResult` objects."),
    (vn.DeviceStatus,
     "Operational status of a Norvale quantum backend.\n\n"
     "# Values\n"
     '- `"running"` \u2014 Device is online and accepting jobs.\n'
     '- `"calibration"` \u2014 Device is being calibrated; submissions may queue.\n'
     '- `"under_maintenance"` \u2014 Temporarily unavailable for maintenance.\n'
     '- `"offline"` \u2014 Device is offline.\n'
     '- `"upgrading"` \u2014 Device is undergoing an upgrade.\n'
     '- `"unknown"` \u2014 Unrecognised status code from the API.'),
    (vn.DeviceToll,
     "Pricing model of a Norvale quantum backend.\n\n"
     "# Values\n"
     '- `"free"` \u2014 No charge for submitting jobs.\n'
     '- `"paid"` \u2014 Job submission consumes credits.\n'
     '- `"unknown"` \u2014 Unrecognised pricing code from the API.'),
    (vn.NorvalePlatform.login,
     "Authenticate with an API key and return a platform client.\n\n"
     "Credentials are saved to `~/.vemra/norvale/credentials.json` by default\n"
     "so subsequent calls can use `from_credentials()`.\n\n"
     "# Arguments\n"
     "* `api_key` - Your Norvale platform API key (openId).\n"
     "* `domain` - Platform hostname (default: " + PLATFORM_DOMAIN + ").\n"
     "* `save_credentials` - Persist credentials to disk (default: `True`).\n"
     "* `auto_refresh` - Re-login automatically on token expiry (default: `True`).\n"
     "* `credentials_path` - Custom path for the credentials JSON file.\n\n"
     "# Raises\n"
     "`NorvaleError` on authentication failure or network error."),
    (vn.NorvalePlatform.from_credentials,
     "Load previously saved credentials from disk and return a platform client.\n\n"
     "If the stored access token has expired, re-logs in automatically\n"
     "using the saved API key (requires `auto_refresh=True`, the default).\n\n"
     "# Arguments\n"
     "* `domain` - Platform hostname (default: " + PLATFORM_DOMAIN + ").\n"
     "* `save_credentials` - Persist refreshed credentials to disk (default: `True`).\n"
     "* `auto_refresh` - Re-login automatically on token expiry (default: `True`).\n"
     "* `credentials_path` - Custom path for the credentials JSON file.\n\n"
     "# Raises\n"
     "`NorvaleError` if the credentials file is missing or the token has\n"
     "expired and `auto_refresh=False`."),
    (vn.NorvalePlatform.list_backends,
     "Fetch the full list of available quantum backends from the platform.\n\n"
     "# Returns\n"
     "List of `NorvaleBackend` objects."),
    (vn.NorvalePlatform.get_backend,
     "Return the backend with the given name.\n\n"
     "# Arguments\n"
     '* `name` - Case-sensitive backend identifier (e.g. `"norvale-kc"`).\n\n'
     "# Raises\n"
     "`NorvaleError` if no backend with that name exists."),
    (vn.NorvalePlatform.submit,
     "Submit circuits without fetching a backend handle first.\n\n"
     "Equivalent to `platform.get_backend(device_name).run(circuits, shots,\n"
     "calibration_mode=calibration_mode)`,\n"
     "but skips the extra device-list network round-trip.\n\n"
     "# Arguments\n"
     "* `circuits` - List of TOVA circuit strings.\n"
     "* `shots` - Number of measurement shots per circuit.\n"
     "* `device_name` - Target backend identifier.\n"
     '* `calibration_mode` - Keyword-only policy: `"auto"` (default), `"enabled"`,\n'
     '  or `"disabled"`, as a string or `CalibrationMode` object.\n'
     "  Only superconducting devices and simulators can submit tasks;\n"
     '  `"enabled"` rejects non-superconducting devices before submission.'),
    (vn.NorvaleBackend.is_available,
     'Returns `True` when the backend is in `"running"` status.'),
    (vn.NorvaleBackend.run,
     "Submit circuits and return a task handle.\n\n"
     "Only superconducting devices and simulators can submit tasks. Readout error\n"
     "mitigation is applied automatically on superconducting devices when data is\n"
     'available and at most 14 qubits are measured (`"auto"` is the default).\n\n'
     "# Arguments\n"
     "* `circuits` - List of TOVA circuit strings.\n"
     "* `shots` - Number of measurement shots per circuit.\n"
     '* `calibration_mode` - Keyword-only calibration policy: `"auto"` (default),\n'
     '  `"enabled"`, or `"disabled"`. Accepts a string or `CalibrationMode` object.\n'
     '  `"enabled"` rejects non-superconducting devices before submission;\n'
     "  missing calibration data raises an error when retrieving results.\n\n"
     "# Returns\n"
     "A `TaskHandle` that can be used to poll for results."),
    (vn.NorvaleBackend.run_with_mode,
     "Deprecated alias for `run(..., calibration_mode=mode)`.\n"
     '`"enabled"` requires a superconducting backend; other types fail before submission.\n\n'
     "# Arguments\n"
     "* `circuits` - List of TOVA circuit strings.\n"
     "* `shots` - Number of measurement shots per circuit.\n"
     '* `mode` - Calibration mode: `"auto"` (default), `"enabled"`, or `"disabled"`.\n'
     "  Accepts either a plain string or a `CalibrationMode` object."),
    (vn.TaskHandle.status,
     "Query the platform once and return whichever results are ready.\n\n"
     "Circuits that have not completed yet are absent from the returned list.\n"
     "For polling until all circuits complete, use `wait()` instead.\n\n"
     "# Returns\n"
     "List of `vemra.device.ExecutionResult` for completed circuits."),
    (vn.TaskHandle.wait_raw,
     "Like `wait()`, but always returns **raw** (uncalibrated) counts regardless\n"
     "of the calibration mode set at submission time.\n\n" + DURATION_ARGUMENTS),
]


@pytest.mark.parametrize("obj, text", TEXTS, ids=lambda v: getattr(v, "__qualname__", "text"))
def test_documentation_text(obj, text):
    assert obj.__doc__ == text


ATTRIBUTE_TEXTS = {
    vn.NorvaleConfig: {
        "base_url": "The base URL constructed from scheme + domain.",
        "domain": "The configured hostname.",
        "save_credentials": "Whether credentials are saved to disk after login/refresh.",
        "auto_refresh": "Whether an expired token triggers an automatic re-login.",
        "credentials_path": "The credentials file path.",
    },
    vn.NorvaleBackend: {
        "name": "Machine code used as the backend identifier in submissions.",
        "display_name": "User-friendly display name.",
        "device_type": "Backend technology classified locally from the machine code.",
        "status": "Current operational status.",
        "toll": "Pricing model.",
    },
    vn.TaskHandle: {
        "task_ids": "Platform-assigned query IDs for all submitted circuits.",
        "device_name": "Name of the backend device used for the submission.",
        "shots": "Number of shots requested per circuit.",
        "submitted_at": "Submission timestamp in ISO 8601 format.",
    },
}


@pytest.mark.parametrize("cls", ATTRIBUTE_TEXTS, ids=lambda c: c.__name__)
def test_attribute_documentation(cls):
    assert {name: getattr(cls, name).__doc__ for name in ATTRIBUTE_TEXTS[cls]} == ATTRIBUTE_TEXTS[cls]


def test_the_calibration_mode_table():
    doc = vn.CalibrationMode.__doc__
    head, table = doc.split("\n\n| ", 1)
    assert head == (
        "Controls readout error mitigation when fetching task results.\n\n"
        "Pass as `calibration_mode` to `NorvaleBackend.run()` to configure behaviour:"
    )
    rows = [[cell.strip() for cell in line.strip("|").split("|")] for line in ("| " + table).splitlines()]
    assert rows[0] == ["Mode", "Behaviour"]
    assert set("".join(rows[1])) <= set("-: ")
    assert rows[2:] == [
        ['`"auto"`', "Apply mitigation on superconducting devices if data is available and at most 14 qubits "
                     "are measured; otherwise return raw counts (default)."],
        ['`"enabled"`', "Require a superconducting device and calibration data; reject other device types "
                        "before submission."],
        ['`"disabled"`', "Never apply mitigation; always return raw counts."],
    ]
