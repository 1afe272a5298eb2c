/*
 * Turns a path into an icon index and an index into a picture. IndexOf looks up the path's MIME
 * type and returns its place among the sorted names, after the standard icons; Icon reverses that
 * through TypeName, and Image paints what Icon gives. Both directions rely on the one list in
 * TypeNames.
 */
#include "platform/SystemIcons.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace lumetta::SystemIcons {

namespace {

// Sorted, so that a type keeps its index for the life of the program.
const QStringList& TypeNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const QMimeType& type : QMimeDatabase().allMimeTypes())
            list << type.name();
        list.sort();
        return list;
    }();
    return names;
}

int StandardIndex(QStyle::StandardPixmap pixmap) { return static_cast<int>(pixmap); }

// The style belongs to the widget application; other programs have none.
QIcon StandardIcon(int index)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    return QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(index));
}

QIcon TypeIcon(const QString& typeName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(typeName);
    const bool folder = type.inherits(QStringLiteral("inode/directory"));
    const QIcon fallback = StandardIcon(StandardIndex(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    // The type's own theme icon is tried first, then its generic one, then the style's.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), fallback));
}

} // namespace

int StandardIconCount() { return QStyle::NStandardPixmap; }

int IconCount() { return StandardIconCount() + static_cast<int>(TypeNames().size()); }

int IndexOf(const QString& path, IconLookup lookup)
{
    const QMimeDatabase database;
    // MatchExtension goes by the name alone and does not open the file, so it suits a path that
    // need not exist.
    const QMimeType type = lookup == IconLookup::ExistingPath
                               ? database.mimeTypeForFile(path)
                               : database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QStringList& names = TypeNames();
    const auto it = std::lower_bound(names.begin(), names.end(), type.name());
    // lower_bound gives the first name not less than the one sought, which may be a different
    // type, hence the comparison.
    if (it == names.end() || *it != type.name())
        return StandardIndex(QStyle::SP_FileIcon);
    return StandardIconCount() + static_cast<int>(it - names.begin());
}

QString TypeName(int index)
{
    // The first type sits at StandardIconCount() and gives 0 here; a standard icon gives a
    // negative number and so an empty name.
    const int typeIndex = index - StandardIconCount();
    return typeIndex >= 0 && typeIndex < TypeNames().size() ? TypeNames().at(typeIndex) : QString();
}

QIcon Icon(int index)
{
    if (index < 0 || index >= IconCount())
        return {};
    return index < StandardIconCount() ? StandardIcon(index) : TypeIcon(TypeName(index));
}

QImage Image(int index, IconSize size)
{
    const QIcon icon = Icon(index);
    if (icon.isNull())
        return {};
    const int side = PixelSize(size);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the icon may not cover the whole square.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, side, side));
    painter.end();
    return image;
}

} // namespace lumetta::SystemIcons
