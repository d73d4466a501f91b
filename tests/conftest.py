import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))

from fake_platform.fixtures import fake_platform, fake_platform_server  # noqa: E402,F401
