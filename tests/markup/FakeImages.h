#pragma once

#include "lumetta/Images.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace lumetta::test {

// The default pixel is fully opaque. A zero width or height gives a bitmap with no pixels, which
// tests use as an empty picture.
inline Bitmap SolidBitmap(int width, int height, std::uint32_t pixel = 0xFF336699u)
{
    return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), pixel)};
}

// A list of same-sized images that records the indices it draws.
class FakeImageList : public ImageList {
public:
    FakeImageList(int count, int width, int height) : count_(count), width_(width), height_(height) {}

    int Count() const override { return count_; }
    int ImageWidth() const override { return width_; }
    int ImageHeight() const override { return height_; }
    void Draw(Canvas& canvas, int index, int x, int y) const override
    {
        // Noted before any range check, so a caller that passes an index outside the list shows up
        // here even though the rendered bitmap is empty.
        drawn.push_back(index);
        canvas.DrawBitmap(x, y, Render(index));
    }
    Bitmap Render(int index) const override
    {
        return index >= 0 && index < count_ ? SolidBitmap(width_, height_) : Bitmap{};
    }

    mutable std::vector<int> drawn;

private:
    int count_, width_, height_;
};

// Files, folders and resources held in memory, and an icon list of 16- and
// 32-pixel icons that gives every kind of path an icon of its own.
class FakeImageSource : public ImageSource {
public:
    // The path icons differ from one another so that a recorded index tells which lookup was made.
    // Valid indices are 0 to 9: "7" draws and "99" does not.
    enum Icon { kFolderIcon = 3, kFileIcon = 4, kTextTypeIcon = 5, kOtherTypeIcon = 6, kIconCount = 10 };

    std::map<std::string, Bitmap> files;
    std::set<std::string> unreadable; // files and resources that exist but are no image
    std::set<std::string> folders;
    std::map<std::string, Bitmap> resources;
    mutable std::vector<int> iconsDrawn;
    mutable std::vector<TSize> picturesAsked; // the drawn sizes files were asked for at

    // An unreadable file exists, so callers go on to load it and meet the error instead of
    // treating it as missing.
    bool FileExists(const std::string& path) const override { return files.count(path) || unreadable.count(path); }
    bool FolderExists(const std::string& path) const override { return folders.count(path) > 0; }
    Bitmap LoadBitmapFile(const std::string& path) const override
    {
        if (unreadable.count(path))
            throw ImageError(path, "not an image");
        // Throws std::out_of_range for a path in neither container, so callers must ask FileExists
        // first.
        return files.at(path);
    }
    SharedBitmap FilePicture(const std::string& path, TSize drawnSize) const override
    {
        picturesAsked.push_back(drawnSize);
        return ImageSource::FilePicture(path, drawnSize);
    }
    TSize FilePictureSize(const std::string& path) const override
    {
        // Goes through the loader, so asking only for the size of an unreadable file throws
        // ImageError too.
        const Bitmap bitmap = LoadBitmapFile(path);
        return {bitmap.Width, bitmap.Height};
    }
    std::optional<Bitmap> LoadResource(const std::string& name) const override
    {
        if (unreadable.count(name))
            throw ImageError(name, "not an image");
        // A missing resource is an empty optional, not an error; only a name listed as unreadable
        // throws.
        const auto it = resources.find(name);
        return it == resources.end() ? std::nullopt : std::optional<Bitmap>(it->second);
    }
    TSize SystemIconSize(IconSize size) const override
    {
        return size == IconSize::Large ? TSize{32, 32} : TSize{16, 16};
    }
    int SystemIconIndex(const std::string& path, IconLookup lookup) const override
    {
        // Here the path is taken to exist, so whatever is not a listed folder gets the file icon.
        // Other lookups go by the ending alone, case-sensitively, and a bare ".txt" does not count
        // as text.
        if (lookup == IconLookup::ExistingPath)
            return folders.count(path) ? kFolderIcon : kFileIcon;
        const bool text = path.size() > 4 && path.compare(path.size() - 4, 4, ".txt") == 0;
        return text ? kTextTypeIcon : kOtherTypeIcon;
    }
    Bitmap SystemIcon(int index, IconSize size) const override
    {
        // Indices outside the list return before being recorded, so iconsDrawn holds only icons
        // that were really rendered.
        if (index < 0 || index >= kIconCount)
            return {};
        iconsDrawn.push_back(index);
        const TSize s = SystemIconSize(size);
        return SolidBitmap(s.cx, s.cy, 0x00000000u); // fully transparent
    }
};

} // namespace lumetta::test
