// The Qt face of TLumetta: signals beside the owner's events, Qt-typed
// accessors beside the byte strings and integer colours, and the Qt events
// that reach the control's own properties.
#include "control/Lumetta.h"

#include "markup/TextCodec.h"

namespace lumetta {

// Names and values are drawn as the engine decodes their bytes, so a Qt
// receiver sees the text that is on the screen.
QString TLumetta::ToQString(const std::string& bytes)
{
    const std::u32string text = DecodeText(bytes);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

void TLumetta::RaiseParamSelect(const std::string& name, const std::string& value)
{
    if (OnParamSelect)
        OnParamSelect(this, name, value);
    emit paramSelected(ToQString(name), ToQString(value));
}

void TLumetta::RaiseParamChanged(const std::string& name, const std::string& oldValue, const std::string& newValue)
{
    if (OnParamChanged)
        OnParamChanged(this, name, oldValue, newValue);
    emit paramChanged(ToQString(name), ToQString(oldValue), ToQString(newValue));
}

void TLumetta::RaiseParamEnter(const std::string& name)
{
    const std::string value = GetParamValue(name);
    if (OnParamEnter)
        OnParamEnter(this, name, value);
    emit paramEntered(ToQString(name), ToQString(value));
}

void TLumetta::RaiseParamExit(const std::string& name)
{
    const std::string value = GetParamValue(name);
    if (OnParamExit)
        OnParamExit(this, name, value);
    emit paramLeft(ToQString(name), ToQString(value));
}

} // namespace lumetta
