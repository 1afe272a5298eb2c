/*
 * Builds the same text in two markup dialects so that both renderers draw equal content, and loads
 * one font for both. GenerateParagraphs writes each paragraph twice, piece by piece; Join
 * concatenates the leading ones and wraps the HTML side in the fixed head and tail, which DemoHtml
 * also puts around ready-made markup. LoadSharedFont ends the process when a font file cannot be
 * loaded.
 */
#include "CompareContent.h"

#include "platform/QtCanvas.h"

#include <QFontDatabase>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace compare {

namespace {

const char* const kWords[] = {"alpha", "brook",   "cedar",   "delta",  "ember",  "fjord",  "grove",   "harbor",
                              "inlet", "juniper", "kestrel", "lagoon", "meadow", "nectar", "orchard", "prairie"};

// A fixed pseudo-random sequence, so every run draws the same words.
class Words {
public:
    const char* Next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat quickly: taken modulo 16 they would cycle every
        // 16 calls, so the index comes from higher ones.
        return kWords[(state_ >> 33) % std::size(kWords)];
    }

private:
    std::uint64_t state_ = 42;
};

const QString kHtmlHead = QStringLiteral("<html><head><style>a { color: #008000; }</style></head><body>");
const QString kHtmlTail = QStringLiteral("</body></html>");

} // namespace

std::vector<Paragraph> GenerateParagraphs(std::size_t markupBytes)
{
    constexpr int kWordsPerParagraph = 48;
    constexpr int kAnchorEvery = 5;
    constexpr int kBoldEvery = 13;
    Words words;
    std::vector<Paragraph> paragraphs;
    std::size_t bytes = 0;
    int anchor = 0;
    // Only the Markup side counts towards the size and paragraphs stay whole, so the last one may
    // overshoot; zero bytes give an empty vector.
    while (bytes < markupBytes) {
        Paragraph p;
        p.Html = "<p>";
        for (int w = 1; w <= kWordsPerParagraph; ++w) {
            const std::string sep = w == kWordsPerParagraph ? "" : " ";
            // Anchors win over bold and take no word from the sequence. Of 48 positions, 5 to 45
            // give 9 anchors and 13, 26 and 39 give 3 bold words, so the second paragraph starts
            // at opt9.
            if (w % kAnchorEvery == 0) {
                const std::string n = std::to_string(anchor++);
                p.Markup += "<U><A href=\"p" + n + "\">opt" + n + "</A></U>" + sep;
                p.Html += "<a href=\"p" + n + "\">opt" + n + "</a>" + sep;
            } else if (w % kBoldEvery == 0) {
                const std::string word = words.Next();
                p.Markup += "<B>" + word + "</B>" + sep;
                p.Html += "<b>" + word + "</b>" + sep;
            } else {
                const std::string word = words.Next();
                p.Markup += word + sep;
                p.Html += word + sep;
            }
        }
        p.Markup += "<BR><BR>\n";
        p.Html += "</p>\n";
        bytes += p.Markup.size();
        paragraphs.push_back(std::move(p));
    }
    return paragraphs;
}

Content Join(const std::vector<Paragraph>& paragraphs, std::size_t count)
{
    Content content;
    std::string html;
    for (std::size_t i = 0; i < count && i < paragraphs.size(); ++i) {
        content.Markup += paragraphs[i].Markup;
        html += paragraphs[i].Html;
    }
    content.Html = kHtmlHead + QString::fromStdString(html) + kHtmlTail;
    return content;
}

QString DemoHtml(const std::string& markup) { return kHtmlHead + QString::fromStdString(markup) + kHtmlTail; }

SharedFont LoadSharedFont(int pixelHeight)
{
    QString family;
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const QString path = QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QString::fromLatin1(file);
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            std::fprintf(stderr, "cannot load %s (install fonts-dejavu-core)\n", qPrintable(path));
            std::exit(2);
        }
        // The bold file is loaded too, so that bold text has a real face; the name kept is the one
        // read from the last file.
        family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    SharedFont font;
    font.Ours.Face = family.toStdString();
    font.Ours.PixelHeight = pixelHeight;
    font.Ours.Color = lumetta::clWindowText;
    font.Ours.Charset = 0;
    // Converted last, since the QFont is made from the fields set above.
    font.Qt = lumetta::QtCanvas::ToQFont(font.Ours);
    return font;
}

} // namespace compare
