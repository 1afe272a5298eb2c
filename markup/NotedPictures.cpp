#include "markup/NotedPictures.h"

namespace lumetta {

namespace {

// Order matters, since h is multiplied after every value. The factor is odd, so for one h two
// different values never give the same result: bitmaps that differ in a single pixel always hash
// apart.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001B3ull; }

std::uint64_t Fingerprint(const Bitmap& bitmap)
{
    std::uint64_t h = Mix(Mix(0xCBF29CE484222325ull, std::uint32_t(bitmap.Width)), std::uint32_t(bitmap.Height));
    for (const std::uint32_t pixel : bitmap.Pixels)
        h = Mix(h, pixel);
    return h;
}

std::uint64_t Fingerprint(TSize size) { return Mix(Mix(0, std::uint32_t(size.cx)), std::uint32_t(size.cy)); }

// A missing resource hashes to 1, so one that appears or vanishes later counts as a changed
// answer.
std::uint64_t Fingerprint(const std::optional<Bitmap>& bitmap) { return bitmap ? Fingerprint(*bitmap) : 1; }

} // namespace

// A question asked twice in one layout was answered the same both times.
void NotedPictures::Remember(Question asked, const std::string& path, TSize size, std::uint64_t answer,
                             SharedBitmap picture) const
{
    // The set lets only the first asking through, so notes_ keeps questions in the order they were
    // first put.
    if (asked_.emplace(asked, path, size.cx, size.cy).second)
        notes_.push_back({asked, path, size, answer, std::move(picture)});
}

bool NotedPictures::FileExists(const std::string& path) const
{
    // The source is asked before anything is noted: if it throws, no note is left behind.
    const bool answer = source_->FileExists(path);
    Remember(Question::FileExists, path, {}, answer);
    return answer;
}

bool NotedPictures::FolderExists(const std::string& path) const
{
    const bool answer = source_->FolderExists(path);
    Remember(Question::FolderExists, path, {}, answer);
    return answer;
}

Bitmap NotedPictures::LoadBitmapFile(const std::string& path) const
{
    Bitmap answer = source_->LoadBitmapFile(path);
    Remember(Question::LoadBitmapFile, path, {}, Fingerprint(answer));
    return answer;
}

SharedBitmap NotedPictures::FilePicture(const std::string& path, TSize drawnSize) const
{
    SharedBitmap answer = source_->FilePicture(path, drawnSize);
    Remember(Question::FilePicture, path, drawnSize, Fingerprint(*answer), answer);
    return answer;
}

TSize NotedPictures::FilePictureSize(const std::string& path) const
{
    const TSize answer = source_->FilePictureSize(path);
    Remember(Question::FilePictureSize, path, {}, Fingerprint(answer));
    return answer;
}

std::optional<Bitmap> NotedPictures::LoadResource(const std::string& name) const
{
    std::optional<Bitmap> answer = source_->LoadResource(name);
    Remember(Question::LoadResource, name, {}, Fingerprint(answer));
    return answer;
}

bool NotedPictures::Answers(const Note& note) const
{
    switch (note.Asked) {
    case Question::FileExists: return source_->FileExists(note.Path) == bool(note.Answer);
    case Question::FolderExists: return source_->FolderExists(note.Path) == bool(note.Answer);
    case Question::LoadBitmapFile: return Fingerprint(source_->LoadBitmapFile(note.Path)) == note.Answer;
    case Question::FilePicture: {
        const SharedBitmap picture = source_->FilePicture(note.Path, note.Size);
        // The same shared picture settles it without hashing its pixels; a reloaded one still
        // passes if its contents hash alike.
        return picture == note.Picture || Fingerprint(*picture) == note.Answer;
    }
    case Question::FilePictureSize: return Fingerprint(source_->FilePictureSize(note.Path)) == note.Answer;
    case Question::LoadResource: return Fingerprint(source_->LoadResource(note.Path)) == note.Answer;
    }
    return false;
}

bool NotedPictures::StillAnswered() const
{
    // Stops at the first changed answer; with no notes the result is true.
    for (const Note& note : notes_)
        if (!Answers(note))
            return false;
    return true;
}

} // namespace lumetta
