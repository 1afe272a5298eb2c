/*
 * Turns what the markup engine reports into JSON objects for the caller to print. Engine strings
 * go through Text on their way to Qt, while colours and styles are written as the text the
 * engine's own helpers give. DumpJson builds one object per drawing operation through OpJson, and
 * HitJson shares its rectangle and text helpers.
 */
#include "tools/Json.h"

#include "markup/TextCodec.h"

#include <QJsonArray>

namespace lumetta::view {

namespace {

// The engine's bytes decoded as the canvases decode them, so the output is
// always valid UTF-8.
QString Text(std::string_view bytes)
{
    const std::u32string text = DecodeText(bytes);
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// The four edges in that order, not a position with a width and height.
QJsonArray RectJson(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

QJsonObject OpJson(const DrawOp& op)
{
    const Font& f = op.TextFont;
    // QJsonObject keeps its keys sorted, so the order here does not reach the output.
    return {{"kind", QString::fromLatin1(OpKindName(op.Kind))},
            {"text", Text(op.Text)},
            {"rect", RectJson(op.Rect)},
            {"face", Text(f.Face)},
            {"size", f.PointSize()},
            {"style", QString::fromStdString(StyleText(f.Style))},
            {"color", QString::fromStdString(ColorText(f.Color))},
            {"brush", QString::fromStdString(ColorText(op.Brush))},
            {"orientation", f.Orientation},
            {"pen", QString::fromStdString(ColorText(op.Pen))},
            {"pen_width", op.PenWidth},
            {"level", op.Level}};
}

} // namespace

QJsonObject HitJson(bool result, const MarkupResult& out)
{
    // An index of -1 means no anchor was found, and AnchorRect is then not read: the key stays but
    // its value is null.
    return {{"result", result},
            {"name", Text(out.HitName)},
            {"index", out.HitIndex},
            {"rect", out.HitIndex == -1 ? QJsonValue() : RectJson(out.AnchorRect)}};
}

QJsonObject DumpJson(const MarkupResult& out, const std::vector<DrawOp>& ops)
{
    QJsonArray opsJson;
    for (const DrawOp& op : ops)
        opsJson.append(OpJson(op));
    return {{"max_width", out.MaxWidth},
            {"total_height", out.TotalHeight},
            {"anchor_count", out.AnchorCount},
            {"plain_text", Text(out.PlainText)},
            {"ops", opsJson}};
}

} // namespace lumetta::view
