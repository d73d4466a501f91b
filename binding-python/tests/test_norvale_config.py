import os

import pytest

import _vemra_norvale as vn

NorvaleConfig = vn.NorvaleConfig


def test_defaults(monkeypatch, tmp_path):
    monkeypatch.setenv("XDG_CONFIG_HOME", str(tmp_path))
    config = NorvaleConfig()
    assert config.save_credentials is True
    assert config.auto_refresh is True
    assert config.domain != ""
    assert config.base_url == "https://" + config.domain
    assert config.credentials_path == os.path.join(str(tmp_path), "vemra", "norvale", "credentials.json")


def test_default_path_falls_back_to_home_config(monkeypatch):
    monkeypatch.delenv("XDG_CONFIG_HOME", raising=False)
    monkeypatch.setenv("HOME", "/home/someone")
    assert NorvaleConfig().credentials_path == "/home/someone/.config/vemra/norvale/credentials.json"


def test_overrides_by_position_and_keyword():
    assert NorvaleConfig("d").domain == "d"
    assert NorvaleConfig("d").base_url == "https://d"
    assert NorvaleConfig(domain="").base_url == "https://"
    config = NorvaleConfig(domain=" Host ", save_credentials=False, auto_refresh=False, credentials_path="creds.json")
    assert config.domain == " Host "
    assert config.save_credentials is False and config.auto_refresh is False
    assert config.credentials_path == "creds.json"


def test_none_keeps_the_default():
    config = NorvaleConfig(None, None, None, None)
    assert config.auto_refresh is True and config.save_credentials is True
    assert config.domain == NorvaleConfig().domain


def test_repr_hides_the_path():
    assert repr(NorvaleConfig(domain="d", save_credentials=False)) == (
        "NorvaleConfig(domain='d', save_credentials=false, auto_refresh=true)"
    )


def test_default_path_bytes_that_are_not_unicode_show_as_replacement_characters(monkeypatch):
    monkeypatch.delenv("XDG_CONFIG_HOME", raising=False)
    monkeypatch.setenv("HOME", os.fsdecode(b"/home/\xff"))
    assert NorvaleConfig().credentials_path == "/home/\ufffd/.config/vemra/norvale/credentials.json"


def test_a_given_path_must_be_encodable_text():
    with pytest.raises(UnicodeEncodeError) as info:
        NorvaleConfig(credentials_path=os.fsdecode(b"/tmp/\xff.json"))
    assert info.value.__notes__ == ["while processing 'credentials_path'"]


@pytest.mark.parametrize(
    "kwargs, error, message, note",
    [
        ({"save_credentials": 1}, TypeError, "'int' object is not an instance of 'bool'", "save_credentials"),
        ({"auto_refresh": "yes"}, TypeError, "'str' object is not an instance of 'bool'", "auto_refresh"),
        ({"domain": 5}, TypeError, "'int' object is not an instance of 'str'", "domain"),
        ({"credentials_path": b"/tmp/x"}, TypeError, "'bytes' object is not an instance of 'str'", "credentials_path"),
        ({"domain": 5, "save_credentials": 1}, TypeError, "'int' object is not an instance of 'str'", "domain"),
    ],
)
def test_conversion_errors(kwargs, error, message, note):
    with pytest.raises(error) as info:
        NorvaleConfig(**kwargs)
    assert str(info.value) == message
    assert info.value.__notes__ == ["while processing '%s'" % note]


def test_argument_matching_errors():
    with pytest.raises(TypeError) as info:
        NorvaleConfig(1, 2, 3, 4, 5)
    assert str(info.value) == "NorvaleConfig.__new__() takes from 0 to 4 positional arguments but 5 were given"
    with pytest.raises(TypeError) as info:
        NorvaleConfig(domian="x")
    assert str(info.value) == "NorvaleConfig.__new__() got an unexpected keyword argument 'domian'"


def test_numpy_style_bool_scalars_are_taken_through_their_bool_method():
    # A stand-in for numpy's scalar type: only its module and name matter.
    bool_ = type("bool_", (), {"__module__": "numpy", "__bool__": lambda self: False})
    assert NorvaleConfig(save_credentials=bool_()).save_credentials is False
    no_bool = type("bool", (), {"__module__": "numpy"})
    with pytest.raises(TypeError) as info:
        NorvaleConfig(auto_refresh=no_bool())
    assert str(info.value) == "object of type 'bool' does not define a '__bool__' conversion"
    assert info.value.__notes__ == ["while processing 'auto_refresh'"]
    other = type("bool_", (), {"__module__": "mylib", "__bool__": lambda self: True})
    with pytest.raises(TypeError, match="'bool_' object is not an instance of 'bool'"):
        NorvaleConfig(save_credentials=other())


def test_an_interrupt_while_asking_what_an_object_is_goes_on():
    class Interrupting(type):
        @property
        def __module__(cls):
            raise KeyboardInterrupt

    weird = Interrupting("bool_", (), {})
    with pytest.raises(KeyboardInterrupt) as info:
        NorvaleConfig(save_credentials=weird())
    assert info.value.__notes__ == ["while processing 'save_credentials'"]


def test_text_signature_and_documentation():
    assert NorvaleConfig.__text_signature__ == (
        "(domain=None, save_credentials=None, auto_refresh=None, credentials_path=None)"
    )
    assert NorvaleConfig.__doc__.startswith(
        "Runtime configuration for the Norvale platform client.\n\n"
        "All parameters are optional and default to the official production values.\n\n# Example\n"
    )
    assert NorvaleConfig.base_url.__doc__ == "The base URL constructed from scheme + domain."
    assert NorvaleConfig.credentials_path.__doc__ == "The credentials file path."
