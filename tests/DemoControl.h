#pragma once

// The demo's control in tests: set up by the demo's own code (todo::SetUp),
// so that tests and demo cannot drift apart, and its parameters found where
// the control's hit test finds them.
#include "demo/TodoList.h"
#include "lumetta/Lumetta.h"

#include <QPoint>
#include <QtGlobal>

#include <optional>
#include <string>

namespace lumetta::test {

// The parameter's rectangle as the hit test reports it; a parameter that
// is not there stops the test program.
inline TRect ParamRectOf(const TLumetta& control, const std::string& name)
{
    const std::optional<TRect> rect = control.ParamRect(name);
    if (!rect)
        qFatal("no parameter %s on the control", name.c_str());
    return *rect;
}

// The middle of the parameter's rectangle.
inline QPoint ParamCentre(const TLumetta& control, const std::string& name)
{
    const TRect rect = ParamRectOf(control, name);
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
}

} // namespace lumetta::test
