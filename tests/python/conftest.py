"""The fixtures: one application on Qt's offscreen platform (unless another
is chosen), and a shown window holding a label (host.py)."""

import os

import pytest

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

from PyQt6 import sip  # noqa: E402 (after the platform is chosen)
from PyQt6.QtWidgets import QApplication  # noqa: E402

from host import Host  # noqa: E402


@pytest.fixture(scope="session")
def app():
    return QApplication.instance() or QApplication([])


@pytest.fixture
def host(app):
    host = Host()
    yield host
    if not sip.isdeleted(host.window):
        sip.delete(host.window)
