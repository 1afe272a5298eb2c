#pragma once

#include "lumetta/Images.h"
#include "lumetta/LumettaExport.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace lumetta {

// The engine's pictures on Qt: files read with Qt's image readers (BMP in
// every form they read, PNG and the rest), the bitmaps compiled into the
// program under ":/lumetta/images", and the icons of SystemIcons. A picture
// larger than kMaxImageSide pixels on a side or kMaxImageBytes decoded is
// refused before its pixels are allocated: a label needs no more than a
// 4K screen's worth, and a few bytes of header may declare far more.
//
// A file's picture is decoded once and kept, with the outcome of a failed
// read, until the file changes or ForgetPictures: a layout reads every
// picture in each of its passes, on every paint and every mouse move. Up to
// kMaxKeptPictures pictures and kMaxKeptBytes are kept, the least recently
// used dropped first.
class LUMETTA_EXPORT QtImageSource : public ImageSource {
public:
    static constexpr int kMaxImageSide = 16384;
    static constexpr qint64 kMaxImageBytes = qint64(32) << 20;
    static constexpr int kMaxKeptPictures = 256;
    static constexpr qint64 kMaxKeptBytes = 2 * kMaxImageBytes;

    QtImageSource();
    ~QtImageSource() override;

    bool FileExists(const std::string& path) const override;
    bool FolderExists(const std::string& path) const override;
    Bitmap LoadBitmapFile(const std::string& path) const override;
    // Decoded at drawnSize when that is smaller than the picture's own size
    // on both sides.
    SharedBitmap FilePicture(const std::string& path, TSize drawnSize) const override;
    TSize FilePictureSize(const std::string& path) const override;
    void ForgetPictures() const override;
    // Found by file name or by name without its extension, letter case ignored.
    std::optional<Bitmap> LoadResource(const std::string& name) const override;
    TSize SystemIconSize(IconSize size) const override;
    int SystemIconIndex(const std::string& path, IconLookup lookup) const override;
    Bitmap SystemIcon(int index, IconSize size) const override;

    // Markup text is bytes: valid UTF-8, or else Windows-1252.
    static QString PathFromMarkup(const std::string& path);

private:
    class KeptPictures;
    std::unique_ptr<KeptPictures> kept_;
};

} // namespace lumetta
