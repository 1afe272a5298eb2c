#!/usr/bin/python3
"""A backup schedule edited in place: the backup example (examples/backup),
its form built in code. Run it with the package on the path:

    PYTHONPATH=<prefix>/lib/python3/dist-packages examples/python/backup.py
"""

import sys

from PyQt6.QtWidgets import (QApplication, QHBoxLayout, QMainWindow, QPlainTextEdit, QPushButton, QVBoxLayout,
                             QWidget)

import lumetta

SCHEDULE = ('<B>Backup</B><BR>\n'
            'Copy <A href="what">documents</A> <A href="when">every day</A>, \n'
            'compressed: <A href="compress">Yes</A>')


class BackupWindow(QMainWindow):

    def __init__(self, parent=None):
        super().__init__(parent)
        form = QWidget(self)
        self.schedule = lumetta.TLumetta(form, hover=True)
        self.schedule.setMinimumHeight(64)
        self.schedule.setText(SCHEDULE)
        self.log = QPlainTextEdit(form, readOnly=True, placeholderText=self.tr("Changes appear here."))
        self.reset_button = QPushButton(self.tr("&Reset"), form)
        buttons = QHBoxLayout()
        buttons.addStretch()
        buttons.addWidget(self.reset_button)
        layout = QVBoxLayout(form)
        layout.addWidget(self.schedule)
        layout.addWidget(self.log)
        layout.addLayout(buttons)
        self.setCentralWidget(form)
        self.setWindowTitle(self.tr("Backup"))
        self.resize(440, 300)
        self.offer_values()
        self.connect_signals()

    def offer_values(self):
        """The values each parameter can take, and how a press offers them:
        a click steps the toggle on, a press opens a menu of the others."""
        style = lumetta.TLumetta.ChoiceStyle
        self.schedule.setParamChoices(
            "what", [self.tr("documents"), self.tr("pictures"), self.tr("the whole home folder")], style.Menu)
        self.schedule.setParamChoices("when", [self.tr("every hour"), self.tr("every day"), self.tr("every week")],
                                      style.Menu)
        self.schedule.setParamChoices("compress", [self.tr("Yes"), self.tr("No")], style.Toggle)

    def connect_signals(self):
        self.schedule.paramEntered.connect(lambda name, value: self.statusBar().showMessage(f"{name} = {value}"))
        self.schedule.paramLeft.connect(self.statusBar().clearMessage)
        self.schedule.paramChanged.connect(
            lambda name, old, new: self.log.appendPlainText(self.tr("{0}: {1} → {2}").format(name, old, new)))
        self.reset_button.clicked.connect(self.reset)

    def reset(self):
        self.schedule.setParamValue("what", self.tr("documents"))
        self.schedule.setParamValue("when", self.tr("every day"))
        self.schedule.setParamValue("compress", self.tr("Yes"))
        self.log.appendPlainText(self.tr("Reset"))


def main():
    application = QApplication(sys.argv)
    window = BackupWindow()
    window.show()
    return application.exec()


if __name__ == "__main__":
    sys.exit(main())
