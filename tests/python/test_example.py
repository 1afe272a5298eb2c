"""examples/python/backup.py behaves as the C++ backup example does."""

import runpy
from pathlib import Path

from PyQt6 import sip
from PyQt6.QtCore import Qt
from PyQt6.QtTest import QTest

import lumetta
from host import popup

EXAMPLE = Path(__file__).resolve().parents[2] / "examples" / "python" / "backup.py"


def test_backup_example(app):
    window = runpy.run_path(str(EXAMPLE))["BackupWindow"]()
    window.show()
    assert QTest.qWaitForWindowExposed(window)
    schedule = window.schedule
    Style = lumetta.TLumetta.ChoiceStyle
    assert [(schedule.paramValue(name), schedule.paramChoiceStyle(name)) for name in schedule.paramNames()] == [
        ("documents", Style.Menu), ("every day", Style.Menu), ("Yes", Style.Toggle)]

    def press(name):
        QTest.mouseClick(schedule, Qt.MouseButton.LeftButton, Qt.KeyboardModifier.NoModifier,
                         schedule.paramRect(name).center())

    QTest.mouseMove(schedule, schedule.paramRect("when").center())
    assert window.statusBar().currentMessage() == "when = every day"
    press("compress")
    press("what")
    for key in (Qt.Key.Key_Down, Qt.Key.Key_Down, Qt.Key.Key_Down, Qt.Key.Key_Return):
        QTest.keyClick(popup(), key)
    window.reset_button.click()
    assert window.log.toPlainText().splitlines() == [
        "compress: Yes → No", "what: documents → the whole home folder", "Reset"]
    assert [schedule.paramValue(name) for name in schedule.paramNames()] == ["documents", "every day", "Yes"]
    sip.delete(window)
