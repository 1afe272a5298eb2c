#pragma once

#include "lumetta/Canvas.h"
#include "lumetta/LumettaExport.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumetta {

// Raised by an image source when a file or resource exists but cannot be read.
class LUMETTA_EXPORT ImageError : public std::runtime_error {
public:
    ImageError(const std::string& name, const std::string& reason)
        : std::runtime_error(name + ": " + reason), name_(name), reason_(reason)
    {
    }
    const std::string& Name() const { return name_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string name_;
    std::string reason_;
};

// A list of same-sized images, referenced by index.
class LUMETTA_EXPORT ImageList {
public:
    virtual ~ImageList() = default;
    virtual int Count() const = 0;
    virtual int ImageWidth() const = 0;
    virtual int ImageHeight() const = 0;
    // An index the list does not hold draws nothing.
    virtual void Draw(Canvas& canvas, int index, int x, int y) const = 0;
    // The image as a bitmap of the list's image size; empty for an index the list does not hold.
    virtual Bitmap Render(int index) const = 0;
};

// A bitmap that the passes of a layout share instead of copying it.
using SharedBitmap = std::shared_ptr<const Bitmap>;

// The two sizes of system icons.
enum class IconSize { Small, Large };

// How a path is matched to a system icon: as the file or folder it names, or
// by its name alone, as for a file of its type that need not exist.
enum class IconLookup { ExistingPath, NameOnly };

// Where the engine's pictures come from: files, the program's resources and
// the system's icons of files, folders and file types. A source that holds
// only files reports no resources and no icons.
class LUMETTA_EXPORT ImageSource {
public:
    virtual ~ImageSource() = default;
    // True for an existing file that is not a directory.
    virtual bool FileExists(const std::string& path) const = 0;
    virtual bool FolderExists(const std::string& path) const = 0;
    // Reads an existing file; throws ImageError when it is not a readable image.
    virtual Bitmap LoadBitmapFile(const std::string& path) const = 0;
    // The picture of an existing file as it is to be drawn at drawnSize (0 by
    // 0: at its own size). A source may decode a picture drawn smaller than
    // its own size at the drawn size, and may keep what it decoded until
    // ForgetPictures. Throws as LoadBitmapFile.
    virtual SharedBitmap FilePicture(const std::string& path, TSize) const
    {
        return std::make_shared<const Bitmap>(LoadBitmapFile(path));
    }
    // The size of the picture of an existing file, which need not be decoded
    // for it. Throws as LoadBitmapFile.
    virtual TSize FilePictureSize(const std::string& path) const
    {
        const SharedBitmap picture = FilePicture(path, {});
        return {picture->Width, picture->Height};
    }
    // Drops every picture kept, so that the next use reads its file again.
    virtual void ForgetPictures() const {}
    // None when the program holds no resource of that name; throws
    // ImageError when it holds one that is not a readable image.
    virtual std::optional<Bitmap> LoadResource(const std::string&) const { return std::nullopt; }
    // Every icon of one size has the same size.
    virtual TSize SystemIconSize(IconSize) const { return {}; }
    virtual int SystemIconIndex(const std::string&, IconLookup) const { return 0; }
    // The icon at its size, transparent where it is; empty for an index not held.
    virtual Bitmap SystemIcon(int, IconSize) const { return {}; }
};

} // namespace lumetta
