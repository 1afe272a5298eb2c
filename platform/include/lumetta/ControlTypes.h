#pragma once

#include "lumetta/LumettaExport.h"

#include <QObject>

#include <cstdint>
#include <functional>

// The enumerations, cursors and plain events that controls share, as form
// descriptions and Qt Designer name them. This is the namespace's one
// Q_NAMESPACE: further enumerations for Qt's meta-object system belong here.
namespace lumetta {
Q_NAMESPACE_EXPORT(LUMETTA_EXPORT)

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)

enum TPanelBevel { bvNone, bvLowered, bvRaised };
Q_ENUM_NS(TPanelBevel)

enum TBorderStyle { bsNone, bsSingle };
Q_ENUM_NS(TBorderStyle)

using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crHandPoint = -21;

inline Qt::CursorShape CursorShape(TCursor cursor)
{
    return cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

} // namespace lumetta
