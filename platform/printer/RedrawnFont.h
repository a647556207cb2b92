#pragma once
// A face whose file holds outlines of another kind than TrueType's (compact
// outlines, whether of an OpenType file or a collection, or Type 1) drawn
// afresh as a TrueType font from the outlines Qt gives of its glyphs, so that
// every reader of PDF shows them alike: cubic pieces become quadratic ones
// that stray from them by at most a unit of an em of 2048.
#include <QRawFont>
#include <string>
#include <utility>
#include <vector>

namespace printer {

struct RedrawnFace {
    QRawFont raw;
    double ascent = 0, descent = 0;  // of its lines, thousandths of an em
    bool bold = false, italic = false;
};

// The font of the face's glyph for a missing character, then the glyphs of
// `mapped` (characters its character map gives, each with the face's glyph)
// and of `unmapped`, numbered afresh in that order, each drawn once.
// `unmappedNumbers` is given the new number of each glyph of `unmapped`.
std::string RedrawnFont(const RedrawnFace &face, const std::vector<std::pair<unsigned, quint32>> &mapped,
                        const std::vector<quint32> &unmapped, std::vector<quint32> &unmappedNumbers);

}  // namespace printer
