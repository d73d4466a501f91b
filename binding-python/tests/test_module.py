import _vemra_norvale


def test_module_doc_is_empty_text():
    assert _vemra_norvale.__doc__ == ""
