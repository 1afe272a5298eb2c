/*
 * Feeds layout tests from memory: a bitmap of one colour, and an image source whose answers come
 * from containers that the test fills in beforehand.
 */
#pragma once

#include "Images.h"

#include <map>
#include <set>
#include <string>

namespace lumetta::test {

inline Bitmap SolidBitmap(int width, int height, std::uint32_t argb = 0xFF336699)
{
    return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), argb)};
}

// Pictures kept in memory, so that layout tests need no files.
class MemoryImages : public ImageSource {
public:
    std::map<std::string, Bitmap> files;
    std::set<std::string> folders;
    std::set<std::string> unreadable;

    // An unreadable path counts as existing, so a caller gets past this check and meets the
    // ImageError thrown by LoadBitmapFile.
    bool FileExists(const std::string& path) const override { return files.count(path) || unreadable.count(path); }
    bool FolderExists(const std::string& path) const override { return folders.count(path) > 0; }
    Bitmap LoadBitmapFile(const std::string& path) const override
    {
        if (unreadable.count(path))
            throw ImageError(path, "not a readable image");
        return files.at(path);
    }
};

} // namespace lumetta::test
