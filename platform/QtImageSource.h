#pragma once

#include "Images.h"

#include <QString>
#include <QtGlobal>

namespace lumetta {

// The engine's pictures on Qt: files read with Qt's image readers (BMP in
// every form they read, PNG and the rest), the bitmaps compiled into the
// program under ":/lumetta/images", and the icons of SystemIcons. A picture
// larger than kMaxImageSide pixels on a side or kMaxImageBytes decoded is
// refused before its pixels are allocated.
class QtImageSource : public ImageSource {
public:
    static constexpr int kMaxImageSide = 16384;
    static constexpr qint64 kMaxImageBytes = qint64(256) << 20;

    QtImageSource();

    bool FileExists(const std::string& path) const override;
    bool FolderExists(const std::string& path) const override;
    Bitmap LoadBitmapFile(const std::string& path) const override;
    // Found by file name or by name without its extension, letter case ignored.
    std::optional<Bitmap> LoadResource(const std::string& name) const override;
    TSize SystemIconSize(IconSize size) const override;
    int SystemIconIndex(const std::string& path, IconLookup lookup) const override;
    Bitmap SystemIcon(int index, IconSize size) const override;

    // Markup text is bytes: valid UTF-8, or else Windows-1252.
    static QString PathFromMarkup(const std::string& path);
};

} // namespace lumetta
