"""What the label reports to Python slots, in the order the C++ tests log it;
pop-ups driven with QtTest's keys; subclasses; deletion under an open pop-up."""

import pytest
from PyQt6 import sip
from PyQt6.QtCore import QCoreApplication, QPoint, QSize, Qt
from PyQt6.QtTest import QTest
from PyQt6.QtWidgets import QApplication, QHBoxLayout, QSizePolicy, QWidget

import lumetta
from host import MARKUP, popup


def log_signals(label, log):
    def add(entry, *args):
        assert all(type(arg) is str for arg in args)
        log.append(entry.format(*args))

    label.paramEntered.connect(lambda name, value: add("enter {}={}", name, value))
    label.paramLeft.connect(lambda name, value: add("exit {}={}", name, value))
    label.paramClicked.connect(lambda name, value: add("click {}={}", name, value))
    label.paramSelected.connect(lambda name, value: add("select {}={}", name, value))
    label.paramChanged.connect(lambda name, old, new: add("changed {} {}->{}", name, old, new))
    label.htmlTextChanged.connect(lambda: add("text"))


def press(name, *keys):
    """Presses parameter name, then the keys in the pop-up the press opened."""
    def steps(host):
        host.press(name)
        if keys:
            menu_or_list = popup()
            for key in keys:
                QTest.keyClick(menu_or_list, key)
    return steps


def hover(host):
    host.move_to("tool")
    host.move_to("sw")
    QTest.mouseMove(host.label, QPoint(380, 140))


Key = Qt.Key


@pytest.mark.parametrize("steps, expected, param, value", [
    (hover, ["enter tool=Tessera", "enter sw=Vantor", "exit sw=Vantor"], "sw", "Vantor"),
    (press("backup"), ["click backup=No", "text", "changed backup Yes->No"], "backup", "No"),
    (press("tool", Key.Key_Down, Key.Key_Down, Key.Key_Return),
     ["click tool=Tessera", "select tool=Forgewright", "text", "changed tool Tessera->Forgewright"],
     "tool", "Forgewright"),
    (press("sw", Key.Key_Up, Key.Key_Return),
     ["click sw=Vantor", "text", "select sw=Quillmark", "changed sw Vantor->Quillmark"], "sw", "Quillmark"),
], ids=["hover", "toggle", "menu", "list box"])
def test_signals_reach_python_in_order(host, steps, expected, param, value):
    log = []
    log_signals(host.label, log)
    steps(host)
    QCoreApplication.processEvents()
    assert log == expected
    assert host.label.paramValue(param) == value


def test_a_click_handler_may_edit(host):
    host.label.setParamChoices("backup", [], lumetta.TLumetta.ChoiceStyle.None_)
    host.label.paramClicked.connect(lambda name, value: host.label.setParamValue(name, "Vielleicht"))
    host.press("backup")
    assert host.label.paramValue("backup") == "Vielleicht"


class Wider(lumetta.TLumetta):
    """Asks for 50 pixels more than the control does, and counts presses."""

    presses = 0

    def sizeHint(self):
        return super().sizeHint() + QSize(50, 0)

    def mousePressEvent(self, event):
        self.presses += 1
        super().mousePressEvent(event)


def test_a_subclass_is_the_control_still(app):
    window = QWidget()
    row = QHBoxLayout(window)
    plain, wider = lumetta.TLumetta(), Wider()
    for label in (plain, wider):
        label.setText(MARKUP)
        label.setSizePolicy(QSizePolicy.Policy.Fixed, QSizePolicy.Policy.Preferred)
        row.addWidget(label)
    row.addStretch()
    window.show()
    assert QTest.qWaitForWindowExposed(window)
    assert wider.width() == plain.width() + 50 == plain.sizeHint().width() + 50

    wider.setParamChoices("backup", ["Yes", "No"], lumetta.TLumetta.ChoiceStyle.Toggle)
    QTest.mouseClick(wider, Qt.MouseButton.LeftButton, Qt.KeyboardModifier.NoModifier,
                     wider.paramRect("backup").center())
    assert (wider.presses, wider.paramValue("backup")) == (1, "No")
    sip.delete(window)


@pytest.mark.parametrize("param", ["tool", "sw"], ids=["menu", "list box"])
@pytest.mark.parametrize("delete", [sip.delete, lambda label: label.deleteLater()], ids=["sip.delete", "deleteLater"])
def test_deleted_while_its_popup_is_open(host, param, delete):
    host.press(param)
    menu_or_list = popup()
    delete(host.label)
    QTest.qWait(0)
    QCoreApplication.processEvents()
    assert sip.isdeleted(host.label)
    if not sip.isdeleted(menu_or_list):
        QTest.keyClick(menu_or_list, Qt.Key.Key_Return)
        menu_or_list.close()
    QCoreApplication.processEvents()
    assert QApplication.activePopupWidget() is None
    QTest.mouseClick(host.window, Qt.MouseButton.LeftButton, Qt.KeyboardModifier.NoModifier, QPoint(100, 50))
