"""The label's Qt face from Python: markup, values, where parameters lie,
declared choices and every property, with str, enums and QColor."""

from pathlib import Path

import pytest
from PyQt6.QtCore import QMetaMethod, QPoint, Qt, pyqtBoundSignal
from PyQt6.QtGui import QColor
from PyQt6.QtWidgets import QPushButton

import lumetta
from host import MARKUP

Style = lumetta.TLumetta.ChoiceStyle


def test_the_package_names_the_label(app):
    assert lumetta.Lumetta is lumetta.TLumetta
    assert lumetta.TLumetta.staticMetaObject.className() == "lumetta::TLumetta"
    assert lumetta.__version__.count(".") == 2


def test_markup_is_read_back_as_set(app):
    label = lumetta.TLumetta()
    changes = []
    label.htmlTextChanged.connect(lambda: changes.append(label.text()))
    markup = 'Ünïcödé <A href="a">ä</A>\n<A href="b">日本</A> and <A href="a">again</A>'
    label.setText(markup)
    label.setText(markup)
    assert label.text() == markup
    assert label.property("text") == markup
    assert changes == [markup]
    assert label.paramNames() == ["a", "b", "a"]

    clear = QPushButton()
    clear.clicked.connect(label.clear)
    clear.click()
    assert (label.text(), label.paramNames()) == ("", [])


def test_a_new_markup_keeps_the_values_of_its_names(app):
    label = lumetta.TLumetta()
    label.setText('Copy <A href="what">documents</A> <A href="when">every day</A>')
    label.setParamValue("when", "jede Woche")
    label.setTextKeepingValues('<A href="when">täglich</A> <A href="what">Dokumente</A> <A href="new">neu</A>')
    assert [label.paramValue(name) for name in ("when", "what", "new")] == ["jede Woche", "documents", "neu"]


@pytest.mark.parametrize("value", ["every week", "jeden Tag, übermorgen", "每周", "כל שבוע", "🙂 weekly", "a < b & c",
                                   ""])
def test_values_written_are_read_back(app, value):
    label = lumetta.TLumetta()
    label.setText(MARKUP)
    label.setParamValue("tool", value)
    assert (label.paramValue("tool"), label.GetParamValue("tool")) == (value, value)
    label.SetParamValue("sw", value)
    assert (label.paramValue("sw"), label.GetParamValue("sw")) == (value, value)
    assert label.paramValue("backup") == "Yes"
    assert label.paramValue("nothing") == ""


def test_where_a_parameter_lies(host):
    label = host.label
    rect = label.paramRect("tool")
    assert not rect.isEmpty()
    assert label.paramRect("nothing").isEmpty()

    hit = label.paramAt(rect.center())
    assert isinstance(hit, lumetta.LumettaParam)
    assert (hit.name, hit.index, hit.rect, hit.onText) == ("tool", 2, rect, True)
    miss = label.paramAt(QPoint(380, 140))
    assert (miss.name, miss.index, miss.onText) == ("", -1, False)


@pytest.mark.parametrize("values, style", [
    (["Yes", "No", "Später"], Style.Toggle),
    (["every hour", "every day"], Style.Menu),
    (["Tessera", "Vantor"], Style.List),
    (["kept only"], Style.None_),
])
def test_declared_choices(app, values, style):
    label = lumetta.TLumetta()
    label.setParamChoices("p", values, style)
    assert (label.paramChoices("p"), label.paramChoiceStyle("p")) == (values, style)
    label.setParamChoices("p", [], Style.None_)
    assert (label.paramChoices("p"), label.paramChoiceStyle("p")) == ([], Style.None_)


# Every property in Qt's case, with a value other than its default.
PROPERTIES = {
    "autoSizing": True,
    "bevelInner": lumetta.TPanelBevel.bvRaised,
    "bevelOuter": lumetta.TPanelBevel.bvLowered,
    "bevelWidth": 3,
    "borderWidth": 2,
    "borderStyle": lumetta.TBorderStyle.bsSingle,
    "hover": True,
    "hoverColor": QColor(255, 238, 221),
    "hoverFontColor": QColor(200, 0, 0),
    "text": 'Back up <A href="time">every day</A>',
    "paramColor": QColor(128, 0, 128),
    "paramHint": True,
    "shadowColor": QColor(0, 0, 255),
    "shadowOffset": 4,
    "showHint": True,
    "color": QColor(255, 255, 0),
    "transparent": True,
    "textDirection": Qt.LayoutDirection.RightToLeft,
}


def test_every_property_is_checked(app):
    meta = lumetta.TLumetta.staticMetaObject
    names = {meta.property(i).name() for i in range(meta.propertyOffset(), meta.propertyCount())}
    assert {name for name in names if name[0].islower()} == set(PROPERTIES)


@pytest.mark.parametrize("name", PROPERTIES)
def test_property_in_python(app, name):
    value = PROPERTIES[name]
    getter = getattr(lumetta.TLumetta, name)
    notify = lumetta.TLumetta.staticMetaObject.property(
        lumetta.TLumetta.staticMetaObject.indexOfProperty(name)).notifySignal().name().data().decode()

    for write in (lambda label: getattr(label, "set" + name[0].upper() + name[1:])(value),
                  lambda label: label.setProperty(name, value)):
        label = lumetta.TLumetta()
        assert getter(label) != value
        heard = []
        getattr(label, notify).connect(lambda: heard.append(name))
        write(label)
        assert (getter(label), label.property(name), heard) == (value, value, [name])

    assert getter(lumetta.TLumetta(**{name: value})) == value


def test_colours_reset_to_their_defaults(app):
    label = lumetta.TLumetta()
    defaults = {name: getattr(label, name)() for name in PROPERTIES if isinstance(PROPERTIES[name], QColor)}
    for name in defaults:
        getattr(label, "set" + name[0].upper() + name[1:])(PROPERTIES[name])
        getattr(label, "reset" + name[0].upper() + name[1:])()
        assert getattr(label, name)() == defaults[name], name


def test_every_signal_is_bound(app):
    label = lumetta.TLumetta()
    meta = label.staticMetaObject
    signals = [meta.method(i).name().data().decode() for i in range(meta.methodOffset(), meta.methodCount())
               if meta.method(i).methodType() == QMetaMethod.MethodType.Signal]
    assert "borderWidthChanged" in signals and "paramClicked" in signals
    assert [name for name in signals if not isinstance(getattr(label, name), pyqtBoundSignal)] == []


def test_the_old_names_take_enums_too(app):
    label = lumetta.TLumetta()
    heard = []
    label.alignChanged.connect(lambda: heard.append("align"))
    assert label.setProperty("Align", lumetta.TAlign.alTop)
    label.setAlign(lumetta.TAlign.alBottom)
    assert (label.property("Align"), heard) == (lumetta.TAlign.alBottom, ["align", "align"])


def test_the_type_hints_are_installed(app):
    package = Path(lumetta.__file__).parent
    stub = (package / "_lumetta.pyi").read_text()
    assert (package / "py.typed").exists()
    for declaration in ("class TLumetta(QtWidgets.QWidget)", "def paramAt(self, at: QtCore.QPoint)",
                        "paramChanged: typing.ClassVar[QtCore.pyqtSignal]", "None_ = ..."):
        assert declaration in stub
