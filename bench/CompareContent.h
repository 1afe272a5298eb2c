#pragma once

#include "lumetta/Font.h"

#include <QFont>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

// The same content in our markup and in Qt's HTML, and the one font file
// both draw it in.
namespace compare {

struct Content {
    std::string Markup;
    QString Html;
};

// One paragraph of words with an anchor every few words and a bold word now
// and then; anchor n is named "p<n>" and reads "opt<n>".
struct Paragraph {
    std::string Markup;
    std::string Html;
};

// Paragraphs until their markup reaches the given size; always the same ones.
std::vector<Paragraph> GenerateParagraphs(std::size_t markupBytes);
// The first count paragraphs (all when count is larger).
Content Join(const std::vector<Paragraph>& paragraphs, std::size_t count);
// The demo's markup as Qt's HTML: its text and tags are already HTML that Qt
// reads, anchors included; only our anchors' colour is added.
QString DemoHtml(const std::string& markup);

struct SharedFont {
    lumetta::Font Ours;
    QFont Qt; // the very QFont our canvas makes of Ours
};

// Loads DejaVu Sans (regular and bold) from its files and makes a font of
// pixelHeight pixels of it, our way and Qt's way.
SharedFont LoadSharedFont(int pixelHeight);

} // namespace compare
