"""The label as a PyQt6 program holds it: in a shown window, its parameters
offering their values as a toggle, a menu and a list box."""

from PyQt6.QtCore import Qt
from PyQt6.QtTest import QTest
from PyQt6.QtWidgets import QApplication, QWidget

import lumetta

MARKUP = ('Back up: <A href="backup">Yes</A><BR>\n'
          'Write with <A href="tool">Tessera</A>, read with <A href="sw">Vantor</A>')
SOFTWARE = ["Tessera", "Forgewright", "Quillmark", "Vantor"]


class Host:
    """A window with a label in it, shown; its parameters declare their choices."""

    def __init__(self):
        self.window = QWidget()
        self.window.setGeometry(284, 184, 420, 200)
        self.label = lumetta.TLumetta(self.window)
        self.label.setGeometry(16, 16, 385, 145)
        self.label.setText(MARKUP)
        style = lumetta.TLumetta.ChoiceStyle
        self.label.setParamChoices("backup", ["Yes", "No"], style.Toggle)
        self.label.setParamChoices("tool", SOFTWARE, style.Menu)
        self.label.setParamChoices("sw", SOFTWARE, style.List)
        self.window.show()
        assert QTest.qWaitForWindowExposed(self.window)

    def centre(self, name):
        return self.label.paramRect(name).center()

    def press(self, name):
        QTest.mouseClick(self.label, Qt.MouseButton.LeftButton, Qt.KeyboardModifier.NoModifier, self.centre(name))

    def move_to(self, name):
        QTest.mouseMove(self.label, self.centre(name))


def popup():
    """The pop-up a press opened, once it is up, as QTRY_VERIFY waits for it."""
    for _ in range(500):
        widget = QApplication.activePopupWidget()
        if widget is not None and widget.isVisible():
            return widget
        QTest.qWait(10)
    raise AssertionError("no pop-up opened")
