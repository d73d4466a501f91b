import pytest

import _vemra_norvale as vn

CalibrationMode = vn.CalibrationMode


@pytest.mark.parametrize("text", ["auto", "enabled", "disabled"])
def test_mode_shows_its_value_string(text):
    mode = CalibrationMode(text)
    assert str(mode) == mode.value == text
    assert repr(mode) == "CalibrationMode('%s')" % text


def test_mode_equality_with_modes_and_str():
    enabled = CalibrationMode("enabled")
    assert enabled == CalibrationMode("enabled")
    assert enabled == "enabled" and "enabled" == enabled
    assert enabled != "disabled" and "disabled" != enabled
    assert not (enabled != "enabled")
    assert enabled != CalibrationMode("auto")
    assert enabled != "Enabled"


@pytest.mark.parametrize("other", [None, [], 1, b"enabled", "\ud800"])
def test_mode_compares_unequal_to_anything_else_without_raising(other):
    mode = CalibrationMode("enabled")
    assert (mode == other) is False
    assert (mode != other) is True


def test_mode_str_subclass_compares_by_text():
    class Text(str):
        pass

    assert CalibrationMode("auto") == Text("auto")


def test_ordering_is_refused():
    with pytest.raises(TypeError):
        CalibrationMode("auto") < CalibrationMode("enabled")
    with pytest.raises(TypeError):
        CalibrationMode("auto") >= "auto"


def test_mode_hash_is_fixed_and_differs_from_str():
    assert hash(CalibrationMode("auto")) == -5908151207435448895
    assert hash(CalibrationMode("enabled")) == -583484156030982573
    assert hash(CalibrationMode("disabled")) == -2924148476334536250
    assert len({CalibrationMode("auto"), "auto"}) == 2
    assert len({CalibrationMode("auto"), CalibrationMode("auto")}) == 1


@pytest.mark.parametrize("text", ["Auto", "", " auto", "auto ", "AUTO"])
def test_mode_refuses_unknown_texts_unchanged(text):
    with pytest.raises(ValueError) as info:
        CalibrationMode(text)
    assert str(info.value) == "Unknown CalibrationMode '%s'; expected 'auto', 'enabled', or 'disabled'" % text
    assert not getattr(info.value, "__notes__", None)


@pytest.mark.parametrize(
    "call, error, message",
    [
        (lambda: CalibrationMode(), TypeError, "CalibrationMode.__new__() missing 1 required positional argument: 'value'"),
        (lambda: CalibrationMode("a", "b"), TypeError, "CalibrationMode.__new__() takes 1 positional arguments but 2 were given"),
        (lambda: CalibrationMode("a", value="b"), TypeError, "CalibrationMode.__new__() got multiple values for argument 'value'"),
        (lambda: CalibrationMode(mode="auto"), TypeError, "CalibrationMode.__new__() got an unexpected keyword argument 'mode'"),
    ],
)
def test_mode_constructor_argument_matching(call, error, message):
    with pytest.raises(error) as info:
        call()
    assert str(info.value) == message


@pytest.mark.parametrize(
    "value, error, message",
    [
        (1, TypeError, "'int' object is not an instance of 'str'"),
        (None, TypeError, "'None' is not an instance of 'str'"),
        (b"auto", TypeError, "'bytes' object is not an instance of 'str'"),
        ("\udcff", UnicodeEncodeError, None),
    ],
)
def test_mode_constructor_conversion_errors_carry_the_argument_note(value, error, message):
    with pytest.raises(error) as info:
        CalibrationMode(value)
    if message is not None:
        assert str(info.value) == message
    assert info.value.__notes__ == ["while processing 'value'"]


def test_mode_by_keyword_and_from_str_subclass():
    class Text(str):
        pass

    assert CalibrationMode(value="disabled") == "disabled"
    assert CalibrationMode(Text("auto")) == "auto"


def test_mode_text_signature():
    assert CalibrationMode.__text_signature__ == "(value)"
    assert CalibrationMode.__doc__.startswith(
        "Controls readout error mitigation when fetching task results.\n\n"
        "Pass as `calibration_mode` to `NorvaleBackend.run()` to configure behaviour:\n\n| Mode | Behaviour |\n"
    )
    assert '| `"disabled"` | Never apply mitigation; always return raw counts. |' in CalibrationMode.__doc__
    assert CalibrationMode.value.__doc__ is None


@pytest.mark.parametrize("name", ["DeviceStatus", "DeviceType", "DeviceToll"])
def test_backend_value_classes_are_unhashable_and_documented(name):
    cls = getattr(vn, name)
    assert cls.__hash__ is None
    assert cls.value.__doc__ == {
        "DeviceStatus": "The status as a string.",
        "DeviceType": "The device type as a string.",
        "DeviceToll": "The pricing model as a string.",
    }[name]
