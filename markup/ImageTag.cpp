#include "markup/HitMap.h"
#include "markup/ImageDrawing.h"
#include "markup/Tags.h"
#include "markup/TextUtils.h"

#include <algorithm>
#include <optional>

namespace lumetta {

namespace {

// Requested sizes beyond this are absurd and would only overflow the pen.
constexpr int kMaxRequestedSize = 1 << 20;

struct ImageAttributes {
    std::string_view Tag;
    std::string_view Src;
    int Width = 0; // requested size; 0 when absent
    int Height = 0;
};

// A requested size is read when its name is written in lower case; digits
// followed by anything else (a unit) still give their value.
int RequestedSize(std::string_view tag, std::string_view name, int skip)
{
    if (FindExact(name, tag) == 0)
        return 0;
    const int value = ReadInteger(AttributeValue(tag, name, skip)).Value;
    return std::clamp(value, -kMaxRequestedSize, kMaxRequestedSize);
}

ImageAttributes ReadAttributes(std::string_view markup)
{
    ImageAttributes a;
    a.Tag = TagText(markup, 3);
    a.Src = AttributeValue(a.Tag, "src", 4);
    a.Width = RequestedSize(a.Tag, "width", 6);
    a.Height = RequestedSize(a.Tag, "height", 7);
    return a;
}

// A scheme is recognised anywhere in the source, yet as many characters as
// it has are taken from the front.
bool TakeScheme(std::string_view& src, std::string_view scheme)
{
    if (FindNoCase(scheme, src) == 0)
        return false;
    src.remove_prefix(std::min(src.size(), scheme.size()));
    return true;
}

// The run rectangle spans the scaled image, which the next run of the line
// then stands on.
void SpanScaledImage(LinePass& pass, TSize size)
{
    const double scale = pass.State.Args.Scale;
    pass.RunRect.Right = SatAdd(pass.RunRect.Left, ScaledSize(size.cx, scale));
    pass.RunRect.Bottom = SatAdd(pass.RunRect.Top, ScaledSize(size.cy, scale));
}

// Every index below the count takes the list's size, but only one the list
// holds is drawn: a negative index never reads outside it.
std::optional<TSize> ListImage(LinePass& pass, std::string_view src)
{
    const MarkupArgs& args = pass.State.Args;
    const ImageList* list = args.Images;
    const int index = ParseIntOrZero(src);
    if (!list || index >= list->Count())
        return std::nullopt;
    const TSize size{list->ImageWidth(), list->ImageHeight()};
    if (!pass.Draws())
        return size;
    if (!args.ScaleImages) {
        if (index >= 0)
            list->Draw(pass.Canvas, index, pass.RunRect.Left, pass.RunRect.Top);
        return size;
    }
    SpanScaledImage(pass, size);
    if (index >= 0)
        StretchBitmapToRect(pass.Canvas, pass.RunRect, list->Render(index));
    return size;
}

TSize SystemIconImage(LinePass& pass, std::string_view src, IconSize size)
{
    const MarkupArgs& args = pass.State.Args;
    IconPlacement placement;
    placement.X = pass.RunRect.Left;
    placement.Y = pass.RunRect.Top;
    placement.Scale = args.Scale;
    placement.Fit = args.ScaleImages ? IconFit::Scaled : IconFit::OwnSize;
    placement.Use = pass.Draws() ? IconUse::Draw : IconUse::SizeOnly;
    return DrawSystemIcon(pass.Canvas, args.Pictures, size, src, placement);
}

// A resource always takes its own size.
std::optional<TSize> ResourceImage(LinePass& pass, std::string_view name)
{
    const MarkupArgs& args = pass.State.Args;
    if (!args.Pictures)
        return std::nullopt;
    const std::optional<Bitmap> bitmap = args.Pictures->LoadResource(std::string(name));
    if (!bitmap)
        return std::nullopt;
    const TSize size{bitmap->Width, bitmap->Height};
    if (!pass.Draws())
        return size;
    if (args.ScaleImages) {
        SpanScaledImage(pass, size);
        StretchBitmapToRect(pass.Canvas, pass.RunRect, *bitmap);
    } else {
        pass.Canvas.DrawBitmap(pass.RunRect.Left, pass.RunRect.Top, *bitmap);
    }
    return size;
}

struct LaidOutPicture {
    SharedBitmap Image;
    TSize Size; // before scaling
};

// A picture drawn at another size than its own is asked for at the drawn
// size, so that the source may decode one drawn smaller at that size.
LaidOutPicture ReadFilePicture(const MarkupArgs& args, const std::string& path, std::optional<TSize> requested)
{
    const ImageSource& pictures = *args.Pictures;
    if (!requested && !args.ScaleImages) {
        SharedBitmap bitmap = pictures.FilePicture(path, {});
        const TSize own{bitmap->Width, bitmap->Height};
        return {std::move(bitmap), own};
    }
    const TSize size = requested ? *requested : pictures.FilePictureSize(path);
    const TSize drawn =
        args.ScaleImages ? TSize{ScaledSize(size.cx, args.Scale), ScaledSize(size.cy, args.Scale)} : size;
    return {pictures.FilePicture(path, drawn), size};
}

// A file takes the requested size when both width and height are given.
std::optional<TSize> FileImage(LinePass& pass, std::string_view src, int width, int height)
{
    const MarkupArgs& args = pass.State.Args;
    const std::string path(src);
    if (!args.Pictures || !args.Pictures->FileExists(path))
        return std::nullopt;
    const bool requested = width >= 1 && height >= 1;
    const LaidOutPicture picture =
        ReadFilePicture(args, path, requested ? std::optional<TSize>(TSize{width, height}) : std::nullopt);
    if (!pass.Draws())
        return picture.Size;
    const TRect& run = pass.RunRect;
    if (args.ScaleImages) {
        SpanScaledImage(pass, picture.Size);
        StretchBitmapToRect(pass.Canvas, pass.RunRect, *picture.Image);
    } else if (requested) {
        pass.Canvas.StretchBitmap({run.Left, run.Top, SatAdd(run.Left, width), SatAdd(run.Top, height)},
                                  *picture.Image);
    } else {
        pass.Canvas.DrawBitmap(run.Left, run.Top, *picture.Image);
    }
    return picture.Size;
}

// Hot over the rectangle the image is drawn in, from the line's top, with
// the size it is drawn at.
void HitTestImage(LinePass& pass, TSize size)
{
    MarkupRenderState& st = pass.State;
    if (!st.Flow.InAnchor || !pass.TestsHits())
        return;
    // Reordered, the picture stands where the second pass put the run rectangle.
    const int left = pass.Visual() && pass.Item ? pass.RunRect.Left : SatAdd(pass.PassRect.Left, st.Line.Pen);
    const int top = pass.PassRect.Top;
    const int x = st.Args.HitX;
    const int y = st.Args.HitY;
    if (st.Args.Recorder)
        st.Args.Recorder->Hot({left + 1, top + 1, SatAdd(left, size.cx) - 1, SatAdd(top, size.cy) - 1},
                              st.Flow.CurrentHref);
    if (left < x && x < SatAdd(left, size.cx) && top < y && y < SatAdd(top, size.cy)) {
        st.Hits.LineHit = true;
        st.Out.HitName = st.Flow.CurrentHref;
        st.Hits.HitPending = true;
    }
}

// An image that would fit on an empty line starts the next one; one at least
// as wide as the line stays and is cut off at its edge.
void FitImage(LinePass& pass, TSize size)
{
    MarkupRenderState& st = pass.State;
    const int lineWidth = pass.PassRect.Width();
    if (SatAdd(st.Line.Pen, size.cx) > lineWidth && lineWidth > size.cx) {
        pass.LineFull = true;
        return;
    }
    if (pass.FirstPass())
        st.Record.Items.push_back({0, st.Line.Pen, size.cx, static_cast<std::uint8_t>(pass.TagLevel), false, 0});
    st.Line.Pen = SatAdd(st.Line.Pen, size.cx);
    pass.RunRect.Left = SatAdd(pass.RunRect.Left, size.cx);
    // A stretched image leaves the right edge at its own; the next run goes
    // from the image to the line's end again, or it would be clipped away.
    // Its bottom stays at the image's bottom.
    if (pass.Draws())
        pass.RunRect.Right = pass.PassRect.Right;
    st.Line.LineHeight = std::max(st.Line.LineHeight, size.cy);
}

int HalvedDown(int n) { return n >= 0 ? n / 2 : -((1 - n) / 2); }

// Raises the line's text against the line's height so far, whether or not
// the image fitted; the values are looked for anywhere in the tag.
void AlignText(LinePass& pass, std::string_view tag)
{
    if (FindNoCase("align", tag) == 0)
        return;
    MarkupRenderState& st = pass.State;
    const int room = st.Line.LineHeight - pass.Canvas.TextHeight(kLineSample);
    if (FindNoCase("\"top", tag) > 0)
        st.Line.BaselineOffset = room;
    else if (FindNoCase("\"middle", tag) > 0)
        st.Line.BaselineOffset = HalvedDown(room);
}

// The image's size as placed: that of the last scheme that found a picture,
// 0 by 0 when none did.
TSize PlaceImage(LinePass& pass, const ImageAttributes& a)
{
    TSize size;
    const auto take = [&size](std::optional<TSize> found) {
        if (found)
            size = *found;
    };
    std::string_view src = a.Src;
    if (TakeScheme(src, "idx:"))
        take(ListImage(pass, src));
    if (TakeScheme(src, "ssys:"))
        take(SystemIconImage(pass, src, IconSize::Small));
    if (TakeScheme(src, "lsys:"))
        take(SystemIconImage(pass, src, IconSize::Large));
    if (TakeScheme(src, "res://"))
        take(ResourceImage(pass, src));
    if (TakeScheme(src, "file://"))
        take(FileImage(pass, src, a.Width, a.Height));
    return size;
}

} // namespace

// The schemes are tried one after another, each on the source as the ones
// before it left it.
void Image(std::string_view markup, LinePass& pass)
{
    const MarkupArgs& args = pass.State.Args;
    const ImageAttributes a = ReadAttributes(markup);
    TSize size = PlaceImage(pass, a);
    if (args.ScaleImages)
        size = {ScaledSize(size.cx, args.Scale), ScaledSize(size.cy, args.Scale)};
    HitTestImage(pass, size);
    FitImage(pass, size);
    AlignText(pass, a.Tag);
}

} // namespace lumetta
