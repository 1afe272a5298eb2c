#include "markup/ImageDrawing.h"
#include "tests/markup/FakeImages.h"
#include "tests/markup/LayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace lumetta;
using namespace lumetta::test;
using Lines = std::vector<std::string>;

namespace {

const TRect kWide{0, 0, 200, 100};
const TRect kNarrow{0, 0, 50, 100}; // lines 49 pixels wide

// A 3-image list of 16 x 16 images and a source holding: pic.bmp (10 x 20),
// wide.bmp (60 x 10), bad.bmp (no image), the folder docs and the resources
// logo (24 x 12) and broken (no image).
struct Images {
    FakeImageList list{3, 16, 16};
    FakeImageSource pictures;
    MarkupArgs args;
    int fontSize = 9;

    Images()
    {
        pictures.files = {{"pic.bmp", SolidBitmap(10, 20)}, {"wide.bmp", SolidBitmap(60, 10)}};
        pictures.unreadable = {"bad.bmp", "broken"};
        pictures.folders = {"docs"};
        pictures.resources = {{"logo", SolidBitmap(24, 12)}};
        args.Images = &list;
        args.Pictures = &pictures;
    }

    Layout Run(std::string_view markup, TRect bounds = kWide)
    {
        Layout l;
        l.canvas.brushColor = clWhite;
        l.canvas.font.Size = fontSize;
        l.result = DrawMarkup(l.canvas, markup, bounds, args, l.out);
        l.ops = l.canvas.Ops;
        return l;
    }
};

Layout RunImages(std::string_view markup, double scale = 0)
{
    Images images;
    images.args.ScaleImages = scale > 0;
    images.args.Scale = scale;
    return images.Run(markup);
}

struct PlacementCase {
    const char* name;
    const char* markup;
    double scale; // 0: unscaled
    Lines ops;
    int maxWidth;
    int totalHeight;
};

class ImagePlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(ImagePlacement, DrawsAndTakesRoom)
{
    const PlacementCase& c = GetParam();
    const Layout l = RunImages(c.markup, c.scale);
    EXPECT_EQ(l.Lines({OpKind::Bitmap, OpKind::StretchBitmap}), c.ops);
    EXPECT_EQ(l.out.MaxWidth, c.maxWidth);
    EXPECT_EQ(l.out.TotalHeight, c.totalHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, ImagePlacement,
    testing::Values(
        PlacementCase{"list", "<IMG src=\"idx:1\">", 0, {"bitmap (1,0,17,16)"}, 16, 16},
        PlacementCase{"schemeInCapitals", "<IMG SRC=\"IDX:1\">", 0, {"bitmap (1,0,17,16)"}, 16, 16},
        PlacementCase{"smallIcon", "<IMG src=\"ssys:0\">", 0, {"bitmap (1,0,17,16)"}, 16, 16},
        PlacementCase{"largeIcon", "<IMG src=\"lsys:0\">", 0, {"bitmap (1,0,33,32)"}, 32, 32},
        // The line keeps at least the height of its font.
        PlacementCase{"resource", "<IMG src=\"res://logo\">", 0, {"bitmap (1,0,25,12)"}, 24, 14},
        PlacementCase{"file", "<IMG src=\"file://pic.bmp\">", 0, {"bitmap (1,0,11,20)"}, 10, 20},
        PlacementCase{"noScheme", "<IMG src=\"pic.bmp\">", 0, {}, 0, 14},
        PlacementCase{"missingResource", "<IMG src=\"res://none\">", 0, {}, 0, 14},
        PlacementCase{"missingFile", "<IMG src=\"file://none.bmp\">", 0, {}, 0, 14},
        PlacementCase{"folderIsNoFile", "<IMG src=\"file://docs\">", 0, {}, 0, 14},
        // Each scheme is looked for in what the one before left: the list's
        // image 0, then the large icon 0, which gives the size.
        PlacementCase{
            "schemesInTurn", "<IMG src=\"idx:lsys:0\">", 0, {"bitmap (1,0,17,16)", "bitmap (1,0,33,32)"}, 32, 32}),
    [](const testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

INSTANTIATE_TEST_SUITE_P(
    RequestedSize, ImagePlacement,
    testing::Values(
        PlacementCase{
            "both", "<IMG src=\"file://pic.bmp\" width=\"20\" height=\"10\">", 0, {"stretch (1,0,21,10)"}, 20, 14},
        PlacementCase{"withUnits",
                      "<IMG src=\"file://pic.bmp\" width=\"20px\" height=\"10px\">",
                      0,
                      {"stretch (1,0,21,10)"},
                      20,
                      14},
        PlacementCase{"widthOnly", "<IMG src=\"file://pic.bmp\" width=\"20\">", 0, {"bitmap (1,0,11,20)"}, 10, 20},
        // The presence test is for the name in lower case only.
        PlacementCase{"widthInCapitals",
                      "<IMG src=\"file://pic.bmp\" WIDTH=\"20\" height=\"10\">",
                      0,
                      {"bitmap (1,0,11,20)"},
                      10,
                      20},
        PlacementCase{"resourceKeepsItsSize",
                      "<IMG src=\"res://logo\" width=\"20\" height=\"10\">",
                      0,
                      {"bitmap (1,0,25,12)"},
                      24,
                      14}),
    [](const testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Scaled, ImagePlacement,
    testing::Values(PlacementCase{"list", "<IMG src=\"idx:0\">", 1.5, {"stretch (1,0,25,24)"}, 24, 24},
                    PlacementCase{"icon", "<IMG src=\"ssys:0\">", 2.5, {"stretch (1,0,41,40)"}, 40, 40},
                    // 24 x 12 at 1/8 is 3 x 1.5, and 1.5 rounds to 2.
                    PlacementCase{"resource", "<IMG src=\"res://logo\">", 0.125, {"stretch (1,0,4,2)"}, 3, 14},
                    // 10 x 20 at 1/4 is 2.5 x 5, and 2.5 rounds to 2.
                    PlacementCase{"file", "<IMG src=\"file://pic.bmp\">", 0.25, {"stretch (1,0,3,5)"}, 2, 14},
                    // The requested size is scaled, and the bitmap drawn once.
                    PlacementCase{"requestedFile",
                                  "<IMG src=\"file://pic.bmp\" width=\"20\" height=\"10\">",
                                  1.5,
                                  {"stretch (1,0,31,15)"},
                                  30,
                                  15}),
    [](const testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

TEST(ImageScale, RoundsHalvesToEven)
{
    EXPECT_EQ(ScaledSize(5, 0.5), 2);
    EXPECT_EQ(ScaledSize(7, 0.5), 4);
    EXPECT_EQ(ScaledSize(-5, 0.5), -2);
    EXPECT_EQ(ScaledSize(16, 1.25), 20);
    EXPECT_EQ(ScaledSize(16, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(ScaledSize(16, 1e300), 1 << 20); // never overflows the line's pen
}

TEST(ImageScale, RunAfterAScaledImageStandsOnItsExtent)
{
    // The stretch leaves the run rectangle's bottom at the image's extent, so
    // the next run is drawn with its bottom at the image's bottom, and as
    // wide as the rest of the line: it is not clipped away.
    const Layout l = RunImages("<IMG src=\"idx:0\">a b", 2);
    EXPECT_EQ(l.Lines({OpKind::StretchBitmap, OpKind::Text}),
              (Lines{"stretch (1,0,33,32)", "text \"a \" (33,0,200,32) Sans 9 - color=000000 brush=none",
                     "text \"b\" (45,0,200,32) Sans 9 - color=000000 brush=none"}));
}

TEST(ImageFit, ImageGoesToTheNextLineUnlessWiderThanTheLine)
{
    struct Case {
        const char* markup;
        Lines ops;
        int totalHeight;
    };
    const Case cases[] = {
        {"abcdef <IMG src=\"idx:0\">",
         {"text \"abcdef \" (1,0,50,14) Sans 9 - color=000000 brush=none", "bitmap (1,14,17,30)"},
         30},
        // Ending exactly at the line's edge fits.
        {"ab <IMG src=\"file://pic.bmp\" width=\"31\" height=\"10\">",
         {"text \"ab \" (1,0,50,14) Sans 9 - color=000000 brush=none", "stretch (19,0,50,10)"},
         14},
        // Too wide for any line: it stays, and the run after it wraps.
        {"ab <IMG src=\"file://wide.bmp\">c",
         {"text \"ab \" (1,0,50,14) Sans 9 - color=000000 brush=none", "bitmap (19,0,79,10)",
          "text \"c\" (1,14,50,28) Sans 9 - color=000000 brush=none"},
         28},
    };
    for (const Case& c : cases) {
        Images images;
        const Layout l = images.Run(c.markup, kNarrow);
        EXPECT_EQ(l.Lines({OpKind::Text, OpKind::Bitmap, OpKind::StretchBitmap}), c.ops) << c.markup;
        EXPECT_EQ(l.out.TotalHeight, c.totalHeight) << c.markup;
    }
}

TEST(ImageAlign, RaisesTheLinesText)
{
    // An 8-point font: text cells are 13 pixels high; the large icon is 32.
    struct Case {
        const char* markup;
        int textBottom;
    };
    const Case cases[] = {
        {"<IMG src=\"lsys:0\">ab", 32},
        {"<IMG src=\"lsys:0\" align=\"middle\">ab", 23}, // (32 - 13) / 2 = 9.5, rounded down
        {"<IMG src=\"lsys:0\" ALIGN=\"MIDDLE\">ab", 23},
        {"<IMG src=\"lsys:0\" align=\"top\">ab", 13},
        {"<IMG src=\"lsys:0\" align=top>ab", 32},
        // Text before the image is raised too: the drawing pass starts from
        // the offset the measuring pass left.
        {"ab<IMG src=\"lsys:0\" align=\"middle\">", 23},
        // bottom leaves the offset of the image before.
        {"<IMG src=\"ssys:0\" align=\"top\"><IMG src=\"lsys:0\" align=\"bottom\">ab", 29},
        // A font taller than the line so far lowers the text: (16 - 31) / 2 is -8.
        {"<FONT size=\"20\"><IMG src=\"ssys:0\" align=\"middle\">ab", 39},
    };
    for (const Case& c : cases) {
        Images images;
        images.fontSize = 8;
        const Layout l = images.Run(c.markup);
        const auto text =
            std::find_if(l.ops.begin(), l.ops.end(), [](const DrawOp& op) { return op.Kind == OpKind::Text; });
        ASSERT_NE(text, l.ops.end()) << c.markup;
        EXPECT_EQ(text->Rect.Bottom, c.textBottom) << c.markup;
    }
}

TEST(ImageHit, ImageInsideAnAnchorIsHot)
{
    struct Case {
        int x, y;
        bool named;
        bool result; // true wherever the anchor is hot
    };
    const Case cases[] = {
        {10, 25, true, true},  {32, 25, true, true},   {10, 5, true, true},
        {1, 25, false, false}, {33, 25, false, false}, {10, 32, false, false},
    };
    for (const Case& c : cases) {
        Images images;
        images.args = HitAt(c.x, c.y);
        images.args.Images = &images.list;
        images.args.Pictures = &images.pictures;
        const Layout l = images.Run("<A href=\"pic\"><IMG src=\"lsys:0\"></A> cd");
        EXPECT_EQ(l.out.HitName, c.named ? "pic" : "") << c.x << ',' << c.y;
        EXPECT_EQ(l.result, c.result) << c.x << ',' << c.y;
        if (c.named) {
            EXPECT_EQ(l.out.HitIndex, 1);
            EXPECT_EQ(l.out.AnchorRect, (TRect{1, 0, 33, 32}));
        }
    }
}

TEST(ImageHit, AlignedImageIsHitWhereItIsDrawn)
{
    const char* markup = "<P align=\"right\"><A href=\"pic\"><IMG src=\"ssys:0\"></A>";
    for (auto [x, named] : {std::pair{190, true}, {10, false}}) {
        Images images;
        images.args = HitAt(x, 10);
        images.args.Pictures = &images.pictures;
        const Layout l = images.Run(markup);
        EXPECT_EQ(l.result, named) << x;
        EXPECT_EQ(l.out.HitName, named ? "pic" : "") << x;
        if (named) {
            EXPECT_EQ(l.out.AnchorRect, (TRect{184, 0, 200, 16}));
        }
    }
}

TEST(ImageIndex, IndexBelowTheCountTakesTheListsSize)
{
    struct Case {
        const char* name;
        int count; // -1: no list
        const char* markup;
        double scale;
        int width;
        std::vector<int> drawn;
        std::size_t bitmapOps;
    };
    const Case cases[] = {
        {"held", 3, "<IMG src=\"idx:2\">", 0, 16, {2}, 1},
        {"notHeld", 2, "<IMG src=\"idx:2\">", 0, 0, {}, 0},
        {"noList", -1, "<IMG src=\"idx:2\">", 0, 0, {}, 0},
        {"notANumber", 3, "<IMG src=\"idx:abc\">", 0, 16, {0}, 1},
        // Never read outside the list: the size is taken, nothing drawn.
        {"negative", 3, "<IMG src=\"idx:-1\">", 0, 16, {}, 0},
        {"negativeScaled", 3, "<IMG src=\"idx:-1\">", 2, 32, {}, 0},
    };
    for (const Case& c : cases) {
        Images images;
        FakeImageList list(c.count, 16, 16);
        images.args.Images = c.count >= 0 ? &list : nullptr;
        images.args.ScaleImages = c.scale > 0;
        images.args.Scale = c.scale;
        const Layout l = images.Run(c.markup);
        EXPECT_EQ(l.out.MaxWidth, c.width) << c.name;
        EXPECT_EQ(list.drawn, c.drawn) << c.name;
        EXPECT_EQ(l.Lines({OpKind::Bitmap, OpKind::StretchBitmap}).size(), c.bitmapOps) << c.name;
    }
}

TEST(ImageIcons, IndexOrPathChoosesTheIcon)
{
    struct Case {
        const char* src;
        std::vector<int> drawn;
        int width;
    };
    using Icon = FakeImageSource;
    const Case cases[] = {
        {"ssys:docs", {Icon::kFolderIcon}, 16},        // an existing folder
        {"ssys:pic.bmp", {Icon::kFileIcon}, 16},       // an existing file
        {"ssys:notes.txt", {Icon::kTextTypeIcon}, 16}, // a missing file, by its type
        {"ssys:7", {7}, 16},
        {"ssys: 7", {7}, 16},                    // leading blanks are read over
        {"ssys:7 ", {Icon::kOtherTypeIcon}, 16}, // not a whole number: a path
        {"ssys:", {0}, 16},
        {"ssys:99", {}, 16}, // not in the list: nothing drawn, the size still taken
        {"lsys:docs", {Icon::kFolderIcon}, 32},
    };
    for (const Case& c : cases) {
        Images images;
        const Layout l = images.Run(std::string("<IMG src=\"") + c.src + "\">");
        EXPECT_EQ(images.pictures.iconsDrawn, c.drawn) << c.src;
        EXPECT_EQ(l.out.MaxWidth, c.width) << c.src;
    }
}

TEST(ImageSources, WithoutASourceFilesAndIconsTakeNoRoom)
{
    Images images;
    images.args.Pictures = nullptr;
    const Layout l = images.Run("<IMG src=\"ssys:0\"><IMG src=\"res://logo\"><IMG src=\"file://pic.bmp\">");
    EXPECT_TRUE(l.ops.empty());
    EXPECT_EQ(l.out.MaxWidth, 0);
}

// Every pass asks for a file's picture at the size it is drawn, so that the
// source can decode one drawn smaller at that size and keep it for all passes.
TEST(FileImages, AreAskedForAtTheDrawnSize)
{
    struct Case {
        const char* markup;
        double scale; // 0: unscaled
        TSize drawn;  // 0 by 0: at its own size
    } cases[] = {
        {"<IMG src=\"file://pic.bmp\">", 0, {0, 0}},
        {"<IMG src=\"file://pic.bmp\" width=\"5\" height=\"4\">", 0, {5, 4}},
        {"<IMG src=\"file://pic.bmp\">", 0.5, {5, 10}},
        {"<IMG src=\"file://pic.bmp\" width=\"5\" height=\"4\">", 2, {10, 8}},
    };
    for (const Case& c : cases) {
        Images images;
        images.args.ScaleImages = c.scale > 0;
        images.args.Scale = c.scale;
        images.Run(c.markup);
        EXPECT_FALSE(images.pictures.picturesAsked.empty()) << c.markup;
        for (const TSize& asked : images.pictures.picturesAsked)
            EXPECT_EQ(asked, c.drawn) << c.markup << " scale " << c.scale;
    }
}

TEST(ImageErrors, UnreadableImageLeavesDrawMarkupWithTheCanvasRestored)
{
    for (const char* src : {"file://bad.bmp", "res://broken"}) {
        Images images;
        Layout l;
        l.canvas.brushColor = clAqua;
        const std::string markup =
            std::string("<B><FONT color=\"clred\" bgcolor=\"clyellow\">a<IMG src=\"") + src + "\">";
        EXPECT_THROW(DrawMarkup(l.canvas, markup, kWide, images.args, l.out), ImageError) << src;
        EXPECT_EQ(l.canvas.font, Font{});
        EXPECT_EQ(l.canvas.brushColor, clAqua);
    }
}

// Keeps the pixels of the bitmaps stretched onto it.
class StretchCapture : public FixedCanvas {
public:
    void StretchBitmap(const TRect& rect, const Bitmap& bitmap) override
    {
        FixedCanvas::StretchBitmap(rect, bitmap);
        stretched.push_back(bitmap);
    }
    std::vector<Bitmap> stretched;
};

TEST(ImageDrawing, StretchedCopiesAreOpaqueOverWhite)
{
    StretchCapture canvas;
    StretchBitmapToRect(canvas, {0, 0, 4, 4}, {3, 1, {0xFF102030u, 0x80000000u, 0x00102030u}});
    StretchBitmapToRect(canvas, {0, 0, 4, 4}, {});
    ASSERT_EQ(canvas.stretched.size(), 1u); // an empty bitmap draws nothing
    EXPECT_EQ(canvas.stretched[0].Pixels, (std::vector<std::uint32_t>{0xFF102030u, 0xFF7F7F7Fu, 0xFFFFFFFFu}));

    FakeImageSource icons; // its icons are transparent
    const TSize size =
        DrawSystemIcon(canvas, &icons, IconSize::Small, "1", {5, 6, 2.0, IconFit::Scaled, IconUse::Draw});
    EXPECT_EQ(size, (TSize{16, 16}));
    ASSERT_EQ(canvas.stretched.size(), 2u);
    EXPECT_EQ(canvas.stretched[1].Pixels, std::vector<std::uint32_t>(256, 0xFFFFFFFFu));
    EXPECT_EQ(Describe(canvas.Ops.back()), "stretch (5,6,37,38)");

    // Looking an icon up draws nothing.
    canvas.Ops.clear();
    EXPECT_EQ(DrawSystemIcon(canvas, &icons, IconSize::Large, "docs", {0, 0, 1.0, IconFit::OwnSize, IconUse::SizeOnly}),
              (TSize{32, 32}));
    EXPECT_TRUE(canvas.Ops.empty());
}

} // namespace
