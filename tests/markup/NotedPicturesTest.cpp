/*
 * Checks that NotedPictures can tell whether a picture source still gives the answers a drawing
 * got from it. Each test draws one markup through the noting wrapper, may then alter the fake
 * source behind it, and asks StillAnswered.
 */
#include "FakeImages.h"

#include "markup/DrawMarkup.h"
#include "markup/FixedCanvas.h"
#include "markup/NotedPictures.h"

#include <gtest/gtest.h>

#include <functional>

namespace lumetta::test {
namespace {

// A layout noted through the source, then the source changed behind it.
struct Noted {
    FakeImageSource source;
    // Built on source, which must therefore stay declared above it: members are initialised in the
    // order of declaration.
    NotedPictures pictures{source};

    // The source is filled before the drawing, so that the answers noted are those of the full
    // source. Canvas and result are thrown away; only what pictures noted matters.
    explicit Noted(std::string_view markup)
    {
        source.files["pic.bmp"] = SolidBitmap(20, 12);
        source.resources["logo"] = SolidBitmap(24, 14);
        source.folders.insert("docs");
        FixedCanvas canvas;
        MarkupArgs args;
        args.Pictures = &pictures;
        MarkupResult out;
        DrawMarkup(canvas, markup, {0, 0, 300, 100}, args, out);
    }
};

// The same file is asked for at its own size and at a given one, and none.bmp is never supplied,
// so a failed lookup is among the answers too.
constexpr std::string_view kMarkup =
    "<IMG src=\"file://pic.bmp\"> <IMG src=\"file://pic.bmp\" width=\"5\" height=\"5\"> "
    "<IMG src=\"res://logo\"> <IMG src=\"ssys:docs\"> <IMG src=\"file://none.bmp\">";

TEST(NotedPicturesTest, HoldWhileTheSourceAnswersAsBefore)
{
    const Noted noted(kMarkup);
    EXPECT_TRUE(noted.pictures.StillAnswered());
}

TEST(NotedPicturesTest, FailWhenAFileOrResourceChanges)
{
    // In order: another size, the same size with other pixels, a changed resource, a missing file
    // that appears, and a folder that goes.
    const std::vector<std::function<void(FakeImageSource&)>> changes = {
        [](FakeImageSource& s) { s.files["pic.bmp"] = SolidBitmap(20, 13); },
        [](FakeImageSource& s) { s.files["pic.bmp"] = SolidBitmap(20, 12, 0xFF000000u); },
        [](FakeImageSource& s) { s.resources["logo"] = SolidBitmap(24, 15); },
        [](FakeImageSource& s) { s.files["none.bmp"] = SolidBitmap(1, 1); },
        [](FakeImageSource& s) { s.folders.clear(); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A fresh drawing for each change, so that no earlier change can cause the failure
        // expected of this one.
        Noted noted(kMarkup);
        changes[i](noted.source);
        EXPECT_FALSE(noted.pictures.StillAnswered()) << "change " << i;
    }
}

// The file becomes unreadable only after the drawing, so the error comes from asking again and
// must reach the caller rather than turn into false.
TEST(NotedPicturesTest, ThrowAsTheSourceDoes)
{
    Noted noted(kMarkup);
    noted.source.unreadable.insert("pic.bmp");
    EXPECT_THROW(noted.pictures.StillAnswered(), ImageError);
}

} // namespace
} // namespace lumetta::test
