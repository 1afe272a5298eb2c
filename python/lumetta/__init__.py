"""Lumetta's label for PyQt6 programs.

TLumetta (also called Lumetta) is a QWidget that draws an HTML-like markup and
treats every anchor <A href="name">value</A> as a parameter the user edits:
hovered, clicked, or chosen from a pop-up menu or list box. The owner reads and
writes parameters by name and hears of changes through Qt signals.
"""

# The extension keeps the C++ namespace as a class; its names are the package's.
from ._lumetta import LUMETTA_VERSION_STRING as __version__
from ._lumetta import lumetta as _lumetta

TLumetta = _lumetta.TLumetta
Lumetta = _lumetta.TLumetta
LumettaParam = _lumetta.LumettaParam
TAlign = _lumetta.TAlign
TBorderStyle = _lumetta.TBorderStyle
TPanelBevel = _lumetta.TPanelBevel

__all__ = ["TLumetta", "Lumetta", "LumettaParam", "TAlign", "TBorderStyle", "TPanelBevel"]
