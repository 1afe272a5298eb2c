// The kept layout: painting replays the drawing recorded at the last
// layout, and hit tests read the hot boxes laid out once.
#include "control/Lumetta.h"
#include "control/Lumetta_p.h"
#include "platform/QtCanvas.h"

namespace lumetta {

namespace {

// A picture that reads differently now, or no longer reads, needs the
// layout made again, which reports the error where the layout meets it.
bool PicturesHold(const NotedPictures* pictures)
{
    try {
        return !pictures || pictures->StillAnswered();
    } catch (const ImageError&) {
        return false;
    }
}

} // namespace

void TLumettaPrivate::LayoutStale()
{
    paintLayout_.reset();
    hitLayout_.reset();
    wholeLayout_.reset();
    paramNames_.reset();
    measuredSizes_.clear();
}

std::unique_ptr<NotedPictures> TLumettaPrivate::NotingPictures() const
{
    return pictures_ ? std::make_unique<NotedPictures>(*pictures_) : nullptr;
}

bool TLumettaPrivate::PaintLayoutHolds(const TRect& bounds) const
{
    return paintLayout_ && paintLayout_->Bounds == bounds && paintLayout_->HoverIndex == PaintedHoverIndex() &&
           paintLayout_->FocusIndex == PaintedFocusIndex() && PicturesHold(paintLayout_->Pictures.get());
}

// Records the markup's drawing, measuring on canvas, unless the kept one
// still holds, and replays what meets area. When an image error ends the
// recording, what came before it is drawn all the same, as it would have
// been drawn directly, and nothing is kept, so the next paint tries again.
bool TLumettaPrivate::PaintMarkup(Canvas& canvas, const TRect& bounds, const TRect& area)
{
    Q_Q(TLumetta);
    if (!PaintLayoutHolds(bounds)) {
        paintLayout_.reset();
        PaintRecorder recorder(canvas);
        std::unique_ptr<NotedPictures> pictures = NotingPictures();
        MarkupArgs args = PaintArgs();
        args.Pictures = pictures.get();
        MarkupResult result;
        try {
            DrawMarkup(recorder, q->GetDisplayText(), bounds, args, result);
        } catch (const ImageError& error) {
            recorder.Take().Replay(canvas, area);
            q->ReportImageError(error);
            return false;
        }
        paintLayout_ = PaintLayout{recorder.Take(),
                                   bounds,
                                   PaintedHoverIndex(),
                                   PaintedFocusIndex(),
                                   TSize{result.MaxWidth, result.TotalHeight},
                                   std::move(pictures)};
    }
    paintLayout_->Ops.Replay(canvas, area);
    return true;
}

std::optional<TSize> TLumettaPrivate::MeasuredMarkup() const
{
    if (!paintLayout_)
        return std::nullopt;
    return paintLayout_->Measured;
}

// Laid out as ParamAt always did: in hit-test mode, measured on a canvas
// without a painter. Throws ImageError, keeping nothing.
const AnchorHitMap& TLumettaPrivate::HitLayout() const
{
    Q_Q(const TLumetta);
    const TRect bounds = FrameMargins(ClientRect());
    if (!hitLayout_ || hitLayout_->Bounds != bounds || !PicturesHold(hitLayout_->Pictures.get())) {
        hitLayout_.reset();
        QtCanvas canvas(nullptr, SystemColors(q->palette()));
        canvas.font = CanvasFont();
        std::unique_ptr<NotedPictures> pictures = NotingPictures();
        MarkupArgs args = HitLayoutArgs();
        args.Pictures = pictures.get();
        AnchorHitMap map = AnchorHitMap::Build(canvas, q->GetDisplayText(), bounds, args);
        hitLayout_ = HitLayoutKept{std::move(map), bounds, std::move(pictures)};
    }
    return hitLayout_->Map;
}

} // namespace lumetta
