# Shared by every Python test: the built module, the test support packages
# (the fake platform and the stand-in vemra package) and their fixtures.
import os
import sys

ROOT = os.path.dirname(os.path.abspath(__file__))
BUILD = os.environ.get("VEMRA_BUILD_DIR", os.path.join(ROOT, "build"))
sys.path.insert(0, os.path.join(BUILD, "python"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))

from fake_platform.fixtures import fake_platform, fake_platform_server  # noqa: E402,F401
