#pragma once

// The markup behind a TLumetta, laid out once for everything that reads it.
// Not installed.
#include "lumetta/SystemColors.h"
#include "markup/MarkupLayout.h"
#include "markup/NotedPictures.h"

#include <QSize>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace lumetta {

// What a document asks of the control it lays the markup out for.
class DocumentOwner {
public:
    virtual ~DocumentOwner() = default;

    virtual std::string DisplayText() const = 0;
    virtual SystemColors Colors() const = 0;
    // Puts the canvas in the state painting leaves it in before the markup
    // (font, brush, pen) and returns where the markup is laid out.
    virtual TRect PrepareMarkupCanvas(Canvas& canvas) const = 0;
    // Where hits are tested, which a frame may make wider than the markup.
    virtual TRect HitBounds() const = 0;
    // What every layout and measure is made with: colours, pictures, direction.
    virtual MarkupArgs LayoutArgs() const = 0;
    virtual void ReportImageError(const ImageError& error) = 0;
};

// One layout of the markup, by one engine call, that painting, hit tests,
// hover, hints, size hints, the keyboard and screen readers all read: the
// drawing (which shows any anchor hovered or focused as it is replayed), the
// hot boxes, and the anchors, text and size of all the markup. It goes stale
// in one place, Stale, and is made again when next asked for.
class LumettaDocument {
public:
    explicit LumettaDocument(DocumentOwner& owner) : owner_(owner) {}

    // Anything a layout depends on changed.
    void Stale();
    // The markup changed and nothing else: the next layout goes on from the
    // kept one where it can, laying out only the lines near the change.
    void TextChanged();
    // The kept layout, made if there is none or a picture it drew reads
    // differently now. A layout that a picture's error ended is not kept:
    // the next call tries again.
    const MarkupLayout& Layout();
    // The same, with where each run drawn stands in the plain text, which
    // only a screen reader asks for: noted from then on.
    const MarkupLayout& LayoutWithDrawnText();
    // Draws what of the markup meets area, as painting placed the canvas and
    // bounds, with an anchor hovered and one focused; returns the size of
    // the lines drawn. A canvas that measures as the document's own is drawn
    // on from the kept layout; any other gets a layout of its own, kept by
    // no one. An image error that ends the drawing is reported, what came
    // before it drawn, and nothing returned.
    std::optional<TSize> Draw(Canvas& canvas, const TRect& bounds, const TRect& area, const AnchorStyling& styling);
    // The kept layout's hot boxes, tested apart when first asked for where a
    // frame makes their bounds wider than the drawing's. Throws ImageError.
    const AnchorHitMap& Hits();
    // The markup's widest line and total height laid out width pixels wide;
    // invalid when a picture cannot be read. From the kept layout when it is
    // that wide, else measured and kept for the width until stale.
    QSize MeasuredAt(int width);
    // Counts the layouts made, so that whoever derives something from one
    // knows whether the layout it read is still the one handed out.
    unsigned Generation() const { return generation_; }
    // The same for the anchors' names, which most edits leave as they were.
    unsigned NamesGeneration() const { return namesGeneration_; }

private:
    bool Holds() const;
    // The kept layout made again for a changed markup or a new height from
    // the lines it has that still hold; false where that cannot be done.
    bool GoneOn();
    // The owner's arguments with the document's own: pictures noted when
    // given, the analysis kept, the drawn text noted once asked for.
    MarkupArgs Args(NotedPictures* pictures);
    MarkupArgs Args(MarkupArgs ownerArgs, NotedPictures* pictures);
    std::optional<TSize> DrawApart(Canvas& canvas, const TRect& bounds, const AnchorStyling& styling);

    DocumentOwner& owner_;
    std::optional<MarkupLayout> layout_;
    std::string text_;                   // the markup the kept layout was made of
    bool textChanged_ = false;           // since the kept layout was made
    std::optional<MarkupLayout> failed_; // the last layout a picture's error ended, until the next
    TRect bounds_;                       // where the kept layout lies
    TRect hitBounds_;                    // and where its hits are tested
    std::unique_ptr<NotedPictures> pictures_;
    std::map<int, QSize> measured_;
    bool notesDrawnText_ = false;
    unsigned generation_ = 0;
    unsigned namesGeneration_ = 0;
    // Where the markup's lines may break and how it reads: found once for a
    // markup, whatever width it is laid out at.
    AnalysisStore analyses_;
};

} // namespace lumetta
