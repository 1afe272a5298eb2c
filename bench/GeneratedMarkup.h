#pragma once

#include <cstddef>
#include <iterator>
#include <string>

// The words, entities, anchors and styles of ordinary markup, repeated to
// at least bytes.
inline std::string GenerateMarkup(std::size_t bytes)
{
    static const char* const kPieces[] = {
        "Some plain words of text ",
        "with &lt;entities&gt; &amp; &quot;quotes&quot; ",
        "<A href=\"param\">a value</A> ",
        "<B>bold</B> and <U>underlined</U> ",
        "<BR>",
    };
    std::string markup;
    for (std::size_t i = 0; markup.size() < bytes; ++i)
        markup += kPieces[i % std::size(kPieces)];
    return markup;
}
