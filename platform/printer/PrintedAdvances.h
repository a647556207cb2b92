#pragma once
// The widths texts print with in the printer's fonts: the widths the PDF file
// writes for their glyphs, times the size, so that what the layout sums is
// what a reader of the file draws. The printer's layout (TextWidth, Print's
// position, the line breaks of common/LineBreaks.h) and the PDF writer
// (PdfFaces, PageContent) both take them from here.
//
// A character is drawn in the font's own face, or where that face lacks it in
// the face Qt lays it out in, or, where no face has it, as the own face's box
// for a missing glyph; its width is that glyph's. The characters of a piece
// are set one after another, without kerning, as the writer shows them; only
// a piece that holds right-to-left letters or steers its direction is laid out
// by Qt (shaped), and is as wide as Qt lays it out, but that a character Qt
// finds no face for, and the characters Qt sets with it in its placeholder,
// each take the width of the glyph that prints them.
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QStringView>
#include <QTextLayout>
#include <array>
#include <memory>

namespace printer {

// A glyph's width as the file writes it: thousandths of an em, to a
// hundredth. `design` is the face at its design size (a pixel an em unit).
double WrittenWidth(const QRawFont &design, quint32 glyph);

// The face's glyph of `c`, 0 when it has none.
quint32 GlyphOf(const QRawFont &face, char32_t c);

// Whether `raw` is Qt's placeholder, which lays out a character no face has
// as a box and has no file.
bool IsPlaceholder(const QRawFont &raw);

// The face Qt lays `c` out in when it is alone in `font`; an invalid face for
// its placeholder.
QRawFont FaceLaidOutIn(const QFont &font, char32_t c);

// Whether Qt lays `piece` out otherwise than its characters one after another
// from the left: it holds a right-to-left letter, which sets its run right to
// left and may join its neighbours, or a mark that steers the direction.
bool NeedsShaping(QStringView piece);

// `text` laid out by Qt on one line in `font`, as a shaped piece prints.
void LayOutShaped(QTextLayout &layout, bool rightToLeft);

// Calls box(index, length, x, advance) for each character of `text` (at
// `index`, one or two code units) that `line`, laid out from it, sets in Qt's
// placeholder: where its box stands and how far it moves the pen, in the
// layout's pixels.
template <class Box>
void ForEachBox(const QTextLine &line, QStringView text, Box &&box) {
    for (qsizetype i = 0; i < text.size();) {
        const int n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        for (const QGlyphRun &run : line.glyphRuns(int(i), n)) {
            if (!IsPlaceholder(run.rawFont()) || run.glyphIndexes().isEmpty() || run.positions().isEmpty()) continue;
            const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes().mid(0, 1));
            box(i, n, run.positions().front().x(), advances.isEmpty() ? 0.0 : advances.front().x());
            break;
        }
        i += n;
    }
}

// The widths of texts printed in one of the printer's fonts (MakePrintFont),
// in its dots.
class PrintedAdvances {
public:
    // Measures in `font` from now on.
    void use(const QFont &font);
    const QFont &font() const { return font_; }

    // How far `c` moves the pen as it prints.
    double advance(char32_t c) {
        if (c < 256) return latin_[c];
        return other(c);
    }
    // The width of `run`, a piece of a line without tabs, as it prints in a
    // line that runs right to left or not.
    double width(QStringView run, bool rightToLeft = false);
    // Whether no face has `c`: it prints as a box.
    bool missing(char32_t c);

private:
    struct Char {
        double written = 0;  // thousandths of an em
        bool missing = false;
    };
    Char resolve(char32_t c) const;
    double other(char32_t c);
    double shaped(QStringView run, bool rightToLeft);

    QFont font_;
    double perThousandth_ = 0;  // dots
    // The face's own table and those of its fallbacks are kept for the
    // font's family and style whatever its size.
    struct Family;
    std::shared_ptr<Family> family_;
    std::array<double, 256> latin_{};  // dots; the code page's bytes beyond them by their characters
    QHash<char32_t, double> others_;
};

}  // namespace printer
