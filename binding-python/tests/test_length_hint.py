"""The length of a circuit list is only a hint: an ordinary failure to give it
is passed over, but an interrupt, an exit or running out of memory is not."""

import pytest

from platform_session import logged_in


def circuits_whose_length_raises(error):
    class Circuits:
        def __len__(self):
            raise error

        def __getitem__(self, i):
            if i == 0:
                return 7  # not a text: the list is read past its length
            raise IndexError(i)

    return Circuits()


@pytest.mark.parametrize("error", [KeyboardInterrupt(), MemoryError(), SystemExit(3)])
def test_an_interrupt_or_lack_of_memory_while_asking_the_length_goes_on(fake_platform, error):
    platform = logged_in(fake_platform)
    with pytest.raises(type(error)) as info:
        platform.submit(circuits_whose_length_raises(error), 1, "norvale-kc")
    assert info.value is error
    assert info.value.__notes__ == ["while processing 'circuits'"]
    assert fake_platform.requests() == []


@pytest.mark.parametrize("error", [ValueError("no length"), OverflowError(), LookupError()])
def test_an_ordinary_failure_to_give_the_length_is_passed_over(fake_platform, error):
    platform = logged_in(fake_platform)
    with pytest.raises(TypeError) as info:
        platform.submit(circuits_whose_length_raises(error), 1, "norvale-kc")
    assert str(info.value) == "'int' object is not an instance of 'str'"
    assert info.value.__notes__ == ["while processing 'circuits'"]
