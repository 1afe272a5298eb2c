#include "designer/LumettaPlugin.h"

#include "lumetta/Lumetta.h"

#include <QIcon>

// The icon lives in the Qt layer's resources, which a static library
// registers only when asked; the shared one registers them as it loads.
static void RegisterLumettaImages()
{
#ifdef LUMETTA_STATIC_DEFINE
    Q_INIT_RESOURCE(lumetta_images);
#endif
}

namespace lumetta {

LumettaPlugin::LumettaPlugin(QObject* parent) : QObject(parent) { RegisterLumettaImages(); }

QString LumettaPlugin::name() const { return QStringLiteral("lumetta::TLumetta"); }

QString LumettaPlugin::group() const { return QStringLiteral("Lumetta"); }

QString LumettaPlugin::toolTip() const { return QStringLiteral("A label whose anchors are editable parameters"); }

QString LumettaPlugin::whatsThis() const
{
    return QStringLiteral("Draws HTML-like markup; every <A href=\"name\">value</A> is a parameter that the user "
                          "edits in place and the program reads and writes by name.");
}

QString LumettaPlugin::includeFile() const { return QStringLiteral("lumetta/Lumetta.h"); }

QIcon LumettaPlugin::icon() const { return QIcon(QStringLiteral(":/lumetta/images/lumetta.bmp")); }

bool LumettaPlugin::isContainer() const { return false; }

QWidget* LumettaPlugin::createWidget(QWidget* parent) { return new TLumetta(parent); }

bool LumettaPlugin::isInitialized() const { return initialized_; }

void LumettaPlugin::initialize(QDesignerFormEditorInterface*) { initialized_ = true; }

// A new control comes with a line that shows what it does. The markup is
// not for translators: it holds the user's choices, which retranslateUi
// would set back (a translated form calls setTextKeepingValues instead).
QString LumettaPlugin::domXml() const
{
    return QStringLiteral(R"(<ui language="c++">
 <widget class="lumetta::TLumetta" name="lumetta">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>200</width><height>40</height></rect>
  </property>
  <property name="text">
   <string notr="true">Backup &lt;A href="time"&gt;every day&lt;/A&gt;</string>
  </property>
 </widget>
</ui>
)");
}

} // namespace lumetta
