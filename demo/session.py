"""A short session with the _vemra_norvale module."""

import _vemra_norvale as vn

print("classes:", ", ".join(vn.__all__))
for name in vn.__all__:
    cls = getattr(vn, name)
    print(f"  {cls.__module__}.{cls.__qualname__}")
