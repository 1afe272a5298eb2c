#pragma once

#include "lumetta/Images.h"

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace lumetta {

// An image source that passes every question on to another and notes those
// about files and resources with their answers. Files and resources may
// change behind the engine's back (a picture is rewritten, or breaks), so a
// layout kept from a DrawMarkup call holds only while the source still
// answers them the same.
class NotedPictures : public ImageSource {
public:
    explicit NotedPictures(const ImageSource& source) : source_(&source) {}

    bool FileExists(const std::string& path) const override;
    bool FolderExists(const std::string& path) const override;
    Bitmap LoadBitmapFile(const std::string& path) const override;
    SharedBitmap FilePicture(const std::string& path, TSize drawnSize) const override;
    TSize FilePictureSize(const std::string& path) const override;
    void ForgetPictures() const override { source_->ForgetPictures(); }
    std::optional<Bitmap> LoadResource(const std::string& name) const override;
    TSize SystemIconSize(IconSize size) const override { return source_->SystemIconSize(size); }
    int SystemIconIndex(const std::string& path, IconLookup lookup) const override
    {
        return source_->SystemIconIndex(path, lookup);
    }
    Bitmap SystemIcon(int index, IconSize size) const override { return source_->SystemIcon(index, size); }

    // Asks every noted question again, in order. Throws ImageError as the
    // source does.
    bool StillAnswered() const;

private:
    enum class Question { FileExists, FolderExists, LoadBitmapFile, FilePicture, FilePictureSize, LoadResource };
    struct Note {
        Question Asked;
        std::string Path;
        TSize Size;
        std::uint64_t Answer;
        SharedBitmap Picture; // a kept picture, which a source that keeps it answers with again
    };

    void Remember(Question asked, const std::string& path, TSize size, std::uint64_t answer,
                  SharedBitmap picture = nullptr) const;
    bool Answers(const Note& note) const;

    const ImageSource* source_;
    mutable std::vector<Note> notes_;
    mutable std::set<std::tuple<Question, std::string, int, int>> asked_;
};

} // namespace lumetta
