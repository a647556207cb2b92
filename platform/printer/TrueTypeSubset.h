#pragma once
// A TrueType face's file cut to the glyphs a PDF shows: the others are left
// empty, so that glyph numbers stay as they are, and the glyphs after the last
// one shown are left out with their metrics. Outlines keep no instructions for
// fitting them to a screen's pixels, and the file keeps no names and no
// Windows metrics: readers of PDF draw outlines as they are, and the font's
// dictionary gives the rest.
#include <QtGlobal>
#include <string>
#include <utility>
#include <vector>

class QRawFont;

namespace printer {

// The file of `raw` (at any size) holding the glyphs `shown`, the glyphs they
// are made of and the glyph for a missing character, with a character map of
// `chars`, each character with its glyph. Empty when the face's file is not
// TrueType's or is damaged.
std::string TrueTypeSubset(const QRawFont &raw, const std::vector<quint32> &shown,
                           const std::vector<std::pair<unsigned, unsigned>> &chars);

}  // namespace printer
