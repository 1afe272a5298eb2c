#pragma once

#include "Canvas.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace lumetta {

// Raised by an image source when a file or resource exists but cannot be read.
class ImageError : public std::runtime_error {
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
class ImageList {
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

// Where the engine's pictures come from: files and the program's resources.
class ImageSource {
public:
    virtual ~ImageSource() = default;
    // True for an existing file that is not a directory.
    virtual bool FileExists(const std::string& path) const = 0;
    virtual bool FolderExists(const std::string& path) const = 0;
    // Reads an existing file; throws ImageError when it is not a readable image.
    virtual Bitmap LoadBitmapFile(const std::string& path) const = 0;
};

} // namespace lumetta
