#pragma once

#include "lumetta/Images.h"

#include <QIcon>
#include <QImage>
#include <QString>

// The icons behind ssys: and lsys:, in one index space: first the style's
// standard pixmaps, in the order of their enumeration, then one icon for each
// file type the MIME database knows, its types sorted by name. A type's icon
// comes from the icon theme and, where the theme has none (headless, or no
// theme installed), is the style's folder or file icon.
namespace lumetta::SystemIcons {

constexpr int kSmallSize = 16;
constexpr int kLargeSize = 32;

inline int PixelSize(IconSize size) { return size == IconSize::Large ? kLargeSize : kSmallSize; }

int StandardIconCount();
int IconCount();

// An existing path is matched by what it holds and its name, any other by its name alone.
int IndexOf(const QString& path, IconLookup lookup);
// The type whose icon is at index; empty for a standard icon or an index not held.
QString TypeName(int index);
// Null for an index not held, and for the standard icons of a program without a widget style.
QIcon Icon(int index);
// The icon drawn on a transparent square of the size; null where Icon is.
QImage Image(int index, IconSize size);

} // namespace lumetta::SystemIcons
