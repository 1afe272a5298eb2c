#include "control/LumettaDocument.h"

#include "platform/QtCanvas.h"

namespace lumetta {

void LumettaDocument::Stale()
{
    layout_.reset();
    failed_.reset();
    pictures_.reset();
    measured_.clear();
    text_.clear();
    textChanged_ = false;
}

void LumettaDocument::TextChanged()
{
    textChanged_ = true;
    failed_.reset();
    measured_.clear();
}

// A new size (which a hidden control hears of only when shown) needs the
// layout made again; so does a picture that reads differently now, or no
// longer reads, and the new layout meets the error where the markup uses it.
bool LumettaDocument::Holds() const
{
    try {
        return layout_ && !textChanged_ && hitBounds_ == owner_.HitBounds() &&
               (!pictures_ || pictures_->StillAnswered());
    } catch (const ImageError&) {
        return false;
    }
}

MarkupArgs LumettaDocument::Args(NotedPictures* pictures) { return Args(owner_.LayoutArgs(), pictures); }

MarkupArgs LumettaDocument::Args(MarkupArgs args, NotedPictures* pictures)
{
    if (pictures)
        args.Pictures = pictures;
    args.Analyses = &analyses_;
    args.NotesDrawnText = notesDrawnText_;
    return args;
}

// Only where the bounds and the frame around them changed at most in
// height, and the pictures it drew read as they did.
bool LumettaDocument::GoneOn()
{
    try {
        if (!layout_ || (pictures_ && !pictures_->StillAnswered()))
            return false;
    } catch (const ImageError&) {
        return false;
    }
    QtCanvas measurer(nullptr, owner_.Colors());
    const TRect bounds = owner_.PrepareMarkupCanvas(measurer);
    const TRect hitBounds = owner_.HitBounds();
    const auto sameSides = [](const TRect& a, const TRect& b) {
        return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right;
    };
    if (!sameSides(bounds, bounds_) || !sameSides(hitBounds, hitBounds_) ||
        SatSub(hitBounds.Bottom, bounds.Bottom) != SatSub(hitBounds_.Bottom, bounds_.Bottom))
        return false;
    std::optional<MarkupLayout> kept = std::move(layout_);
    layout_.reset();
    const MarkupArgs args = Args(pictures_.get());
    bool sameNames = true;
    if (textChanged_) {
        std::string text = owner_.DisplayText();
        const MarkupEdit edit = EditBetween(text_, text);
        text_ = std::move(text);
        textChanged_ = false;
        kept = RelayOutMarkup(std::move(*kept), measurer, text_, edit, bounds_, args);
        sameNames = kept && kept->SameNames;
    }
    if (kept && bounds.Bottom != bounds_.Bottom) {
        kept = RefitMarkup(std::move(*kept), measurer, text_, bounds_.Bottom, bounds, args);
        sameNames = sameNames && kept && kept->SameNames;
    }
    if (!kept)
        return false;
    bounds_ = bounds;
    hitBounds_ = hitBounds;
    if (!sameNames)
        ++namesGeneration_;
    layout_ = std::move(kept);
    ++generation_;
    failed_.reset();
    return true;
}

const MarkupLayout& LumettaDocument::Layout()
{
    if (Holds() || GoneOn())
        return *layout_;
    const MarkupArgs ownerArgs = owner_.LayoutArgs();
    pictures_ = ownerArgs.Pictures ? std::make_unique<NotedPictures>(*ownerArgs.Pictures) : nullptr;
    QtCanvas measurer(nullptr, owner_.Colors());
    bounds_ = owner_.PrepareMarkupCanvas(measurer);
    hitBounds_ = owner_.HitBounds();
    text_ = owner_.DisplayText();
    textChanged_ = false;
    layout_ = LayOutMarkup(measurer, text_, bounds_, hitBounds_, Args(ownerArgs, pictures_.get()));
    ++generation_;
    ++namesGeneration_;
    failed_.reset();
    if (!layout_->Error)
        return *layout_;
    failed_ = std::move(layout_);
    layout_.reset();
    pictures_.reset();
    return *failed_;
}

const AnchorHitMap& LumettaDocument::Hits()
{
    const MarkupLayout& layout = Layout();
    if (layout.Error)
        throw *layout.Error;
    if (layout.HitsApart && !layout.HitsBuilt) {
        QtCanvas measurer(nullptr, owner_.Colors());
        owner_.PrepareMarkupCanvas(measurer);
        layout_->Hits = AnchorHitMap::Build(measurer, text_, hitBounds_, Args(pictures_.get()));
        layout_->HitsBuilt = true;
    }
    return layout_->Hits;
}

const MarkupLayout& LumettaDocument::LayoutWithDrawnText()
{
    if (!notesDrawnText_) {
        notesDrawnText_ = true;
        layout_.reset();
    }
    return Layout();
}

// Laid out on the canvas itself, as the engine draws: for a canvas that
// measures otherwise, and for an anchor hovered or focused whose styles
// reach beyond it.
std::optional<TSize> LumettaDocument::DrawApart(Canvas& canvas, const TRect& bounds, const AnchorStyling& styling)
{
    MarkupArgs args = Args(pictures_.get());
    args.HoverIndex = styling.Hovered == 0 ? -1 : styling.Hovered;
    args.FocusIndex = styling.Focused - 1;
    MarkupResult result;
    try {
        DrawMarkup(canvas, owner_.DisplayText(), bounds, args, result);
    } catch (const ImageError& error) {
        owner_.ReportImageError(error);
        return std::nullopt;
    }
    return TSize{result.MaxWidth, result.TotalHeight};
}

std::optional<TSize> LumettaDocument::Draw(Canvas& canvas, const TRect& bounds, const TRect& area,
                                           const AnchorStyling& styling)
{
    if (!dynamic_cast<QtCanvas*>(&canvas))
        return DrawApart(canvas, bounds, styling);
    const MarkupLayout& layout = Layout();
    if (layout.Error) {
        layout.Drawing.Replay(canvas, area, styling);
        owner_.ReportImageError(*layout.Error);
        return std::nullopt;
    }
    if (!layout.Restyles(styling.Hovered, styling.Focused))
        return DrawApart(canvas, bounds, styling);
    layout.Drawing.Replay(canvas, area, styling);
    return layout.Whole.Drawn;
}

QSize LumettaDocument::MeasuredAt(int width)
{
    // The kept layout answers for its width, once it is brought up to date.
    if (layout_ && bounds_.Width() == width) {
        const MarkupLayout& layout = Layout();
        if (!layout.Error && bounds_.Width() == width)
            return {layout.Whole.MaxWidth, layout.Whole.TotalHeight};
    }
    const auto kept = measured_.find(width);
    if (kept != measured_.end())
        return kept->second;
    QtCanvas measurer(nullptr, owner_.Colors());
    owner_.PrepareMarkupCanvas(measurer);
    MarkupArgs args = Args(nullptr);
    args.Mode = MarkupMode::Measure;
    MarkupResult result;
    try {
        DrawMarkup(measurer, owner_.DisplayText(), {0, 0, width, 0}, args, result);
    } catch (const ImageError&) {
        return {}; // painting reports it; a picture that could not be read is tried again
    }
    return measured_[width] = QSize(result.MaxWidth, result.TotalHeight);
}

} // namespace lumetta
