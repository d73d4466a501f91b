import glob
import os
import subprocess
import sys
import weakref

import pytest

import _vemra_norvale as vn

NAMES = [
    "NorvaleError",
    "NorvalePlatform",
    "NorvaleBackend",
    "TaskHandle",
    "NorvaleConfig",
    "DeviceStatus",
    "DeviceType",
    "DeviceToll",
    "CalibrationMode",
]
NOT_CONSTRUCTIBLE = ["NorvalePlatform", "NorvaleBackend", "TaskHandle", "DeviceStatus", "DeviceType", "DeviceToll"]


def test_all_lists_the_nine_classes_in_registration_order():
    assert vn.__all__ == NAMES
    for name in NAMES:
        cls = getattr(vn, name)
        assert cls.__module__ == "vemra_norvale"
        assert cls.__name__ == cls.__qualname__ == name


def test_module_doc_is_empty_text():
    assert vn.__doc__ == ""


def test_class_repr_shows_the_qualified_name():
    assert repr(vn.NorvalePlatform) == "<class 'vemra_norvale.NorvalePlatform'>"


@pytest.mark.parametrize("name", NOT_CONSTRUCTIBLE)
def test_classes_without_constructor_refuse_instantiation(name):
    with pytest.raises(TypeError, match="cannot create 'vemra_norvale.%s' instances" % name):
        getattr(vn, name)()


def test_config_and_mode_are_constructible():
    vn.NorvaleConfig()
    vn.CalibrationMode("auto")


@pytest.mark.parametrize("name", NAMES[1:])
def test_only_norvale_error_can_be_subclassed(name):
    with pytest.raises(TypeError, match="is not an acceptable base type"):
        type("Sub", (getattr(vn, name),), {})


def test_norvale_error_is_a_subclassable_runtime_error():
    class Sub(vn.NorvaleError):
        pass

    assert issubclass(vn.NorvaleError, RuntimeError)
    error = Sub("message")
    assert isinstance(error, vn.NorvaleError)
    assert error.args == ("message",)
    error.extra = 1  # keeps what RuntimeError instances have


def test_instances_have_no_dict_and_no_weak_references():
    for obj in (vn.NorvaleConfig(), vn.CalibrationMode("auto")):
        with pytest.raises(AttributeError):
            obj.not_an_attribute = 1
        with pytest.raises(TypeError, match="cannot create weak reference"):
            weakref.ref(obj)


def test_getters_are_read_only():
    config = vn.NorvaleConfig()
    with pytest.raises(AttributeError):
        config.domain = "d"
    with pytest.raises(AttributeError):
        vn.CalibrationMode("auto").value = "enabled"


def test_class_documentation():
    assert vn.NorvalePlatform.__doc__ == (
        "Synchronous client for the Norvale quantum cloud platform.\n\n"
        "All methods use blocking I/O. The GIL is released during `wait()` and\n"
        "`wait_raw()` polling so other Python threads remain active."
    )
    assert vn.TaskHandle.__doc__.startswith(
        "A batch of circuits submitted to the Norvale quantum cloud platform.\n\n"
        "Obtained from `NorvaleBackend.run()` or `NorvalePlatform.submit()`.\n"
    )
    assert vn.NorvaleError.__doc__.startswith(
        "Python exception class: `NorvaleError(RuntimeError)`.\n\n"
        "Raised by all Norvale platform operations when an error occurs.\n\n# Python Example\n"
    )
    assert vn.NorvaleBackend.__doc__.startswith(
        "A quantum computing backend available on the Norvale cloud platform.\n\n"
        "Obtained via `NorvalePlatform.list_backends()` or `NorvalePlatform.get_backend()`.\n\n# Example\n"
    )
    assert 'backend.run(["H Q1\\nM Q1"], shots=1000)' in vn.NorvaleBackend.__doc__
    assert vn.DeviceType.__doc__ == (
        "Backend technology classified locally from the machine code.\n\n"
        'Values: `"superconducting"`, `"photonic"`, `"ion_trap"`, `"simulator"`.'
    )
    assert "- `\"under_maintenance\"` \u2014 Temporarily unavailable for maintenance." in vn.DeviceStatus.__doc__
    assert "- `\"paid\"` \u2014 Job submission consumes credits." in vn.DeviceToll.__doc__


def test_a_second_import_receives_the_same_classes():
    first = sys.modules.pop("_vemra_norvale")
    try:
        import _vemra_norvale as again

        assert again is not first
        assert again.NorvalePlatform is first.NorvalePlatform
        assert again.__all__ == NAMES
    finally:
        sys.modules["_vemra_norvale"] = first


def test_import_starts_no_thread():
    code = "import os, _vemra_norvale; print(len(os.listdir('/proc/self/task')))"
    out = subprocess.run([sys.executable, "-c", code], env=_env_with_module(), capture_output=True, text=True, check=True)
    assert out.stdout.strip() == "1"


def _module_dir():
    return os.path.dirname(vn.__file__)


def _env_with_module():
    env = dict(os.environ)
    env["PYTHONPATH"] = _module_dir()
    return env


def test_module_exports_only_its_init_function():
    out = subprocess.run(["nm", "-D", "--defined-only", vn.__file__], capture_output=True, text=True, check=True)
    symbols = [line.split()[-1] for line in out.stdout.splitlines() if line.strip()]
    assert symbols == ["PyInit__vemra_norvale"]


def _other_interpreters():
    found = []
    for path in sorted(glob.glob(os.path.expanduser("~/.pyenv/versions/3.1*/bin/python3"))):
        if os.path.realpath(path) != os.path.realpath(sys.executable):
            found.append(path)
    return found


def _other_interpreters_or_skip():
    found = _other_interpreters()
    if found:
        return found
    reason = "no other CPython build under ~/.pyenv/versions: the stable ABI is tried only on Python %d.%d" % (
        sys.version_info[:2])
    return [pytest.param(None, marks=pytest.mark.skip(reason=reason))]


def _run_in(python, code):
    """Runs `code` in `python`, isolated but for the module's folder on its path."""
    env = _env_with_module()
    env.pop("PYTHONHOME", None)
    code = "import sys; sys.path.insert(0, %r)\n%s" % (_module_dir(), code)
    return subprocess.run([python, "-I", "-c", code], capture_output=True, text=True, env=env)


@pytest.mark.parametrize("python", _other_interpreters_or_skip())
def test_the_stable_abi_module_imports_in_another_interpreter_build(python):
    code = "import _vemra_norvale as m; print(','.join(m.__all__)); print(m.CalibrationMode('disabled'))"
    out = _run_in(python, code)
    assert out.returncode == 0, out.stderr
    assert out.stdout.split() == [",".join(NAMES), "disabled"]


# The second interpreter shares the main one's lock (the only kind before
# 3.12, "legacy" from 3.13 on), so that the module's own check is what refuses
# and not the interpreter's refusal of modules unfit for an own lock.
SUBINTERPRETER_PROBE = r"""
import _vemra_norvale
try:
    import _interpreters as interpreters
    interp = interpreters.create("legacy")
except ImportError:
    try:
        import _xxsubinterpreters as interpreters
    except ImportError:
        print("no subinterpreters")
        raise SystemExit
    interp = interpreters.create(isolated=False) if sys.version_info >= (3, 12) else interpreters.create()
interpreters.run_string(interp, '''
import sys
sys.path.insert(0, %r)
try:
    import _vemra_norvale
except ImportError as error:
    print("ImportError|" + str(error), flush=True)
else:
    print("imported", flush=True)
''' % sys.path[0])
interpreters.destroy(interp)
import _vemra_norvale as again
print(again.__all__[0])
"""


@pytest.mark.parametrize("python", [sys.executable] + _other_interpreters())
def test_a_second_interpreter_of_the_process_cannot_import_the_module(python):
    out = _run_in(python, SUBINTERPRETER_PROBE)
    assert out.returncode == 0, out.stderr
    if out.stdout == "no subinterpreters\n":
        pytest.skip("%s has neither _interpreters nor _xxsubinterpreters to make a second interpreter" % python)
    assert out.stdout.splitlines() == [
        "ImportError|module _vemra_norvale cannot be imported into a second interpreter of the same process",
        "NorvaleError",
    ]


INTERNAL_FAILURE_PROBE = r"""
import json, sys, time
import _vemra_norvale as vn

with open(sys.argv[1], "w") as f:
    json.dump({"api_key": "k", "access_token": "t", "token_obtained_at": int(time.time())}, f)
platform = vn.NorvalePlatform.from_credentials(domain="127.0.0.1:9", credentials_path=sys.argv[1])
import collections.abc as abc
sys.modules["collections.abc"] = None  # the class that names a refused non-sequence cannot be had
for _ in range(2):
    try:
        platform.submit({"H Q1"}, 1, "norvale-kc")
    except Exception as error:
        print("Exception", type(error).__name__, error, error.__notes__, sep="|")
    except BaseException as error:
        print("BaseException", type(error).__qualname__, error, error.__notes__, sep="|")
    sys.modules["collections.abc"] = abc
"""


def test_an_internal_failure_is_a_base_exception_and_the_module_goes_on(tmp_path):
    out = subprocess.run([sys.executable, "-c", INTERNAL_FAILURE_PROBE, str(tmp_path / "c.json")],
                         env=_env_with_module(), capture_output=True, text=True)
    assert out.returncode == 0, out.stderr
    assert out.stdout.splitlines() == [
        "BaseException|InternalFailure|failed to import collections.abc.Sequence|[\"while processing 'circuits'\"]",
        "Exception|TypeError|'set' object is not an instance of 'Sequence'|[\"while processing 'circuits'\"]",
    ]
