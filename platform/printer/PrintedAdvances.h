#pragma once
// The widths texts print with in the printer's fonts, and the faces their
// characters print in: paper's one measure. The widths are those the PDF file
// writes for the glyphs, times the size, so that what the layout sums is what
// a reader of the file draws. The printer's layout (TextWidth, Print's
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
//
// A font's characters are looked up once for its family and style, whatever
// its size, by whichever thread prints: a job is laid out and written on the
// thread that prints it, the window's or, while a report's pages print aside
// (PrintingAside), another, and never on two at once; the hand-over between
// them orders their looks. The tables take no lock.
#include <QFont>
#include <QRawFont>
#include <QStringView>
#include <QTextLayout>
#include <array>
#include <memory>
#include <vector>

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

// How a character prints in one of the printer's fonts.
struct PrintedChar {
    quint32 glyph = 0;     // in its face; 0, the box for a missing glyph, where no face has it
    double written = 0;    // its width as the file writes it, thousandths of an em
    quint16 face = 0;      // the face that draws it (PrintedAdvances::face), 0 the font's own
    bool missing = false;  // no face has it
};

// The widths of texts printed in one of the printer's fonts (MakePrintFont),
// in its dots.
class PrintedAdvances {
public:
    // Measures in `font` from now on.
    void use(const QFont &font);

    // How far `c` moves the pen as it prints.
    double advance(char32_t c) {
        if (c < 256) return latin_[c];
        return drawn(c).written * perThousandth_;
    }
    // The width of `run`, a piece of a line without tabs, as it prints in a
    // line that runs right to left or not.
    double width(QStringView run, bool rightToLeft = false);
    // Whether no face has `c`: it prints as a box.
    bool missing(char32_t c) { return drawn(c).missing; }
    // How `c` prints: the face that draws it, its glyph there and its width.
    PrintedChar drawn(char32_t c);
    // The face `drawn` names, at its design size (a pixel an em unit): 0 the
    // font's own, invalid when it has no file; the others faces Qt lays out
    // characters in that the own face lacks.
    const QRawFont &face(quint16 index) const;
    // Where Qt set a character in its placeholder, and how much wider than
    // the box it laid out there the glyph is that prints it; in dots.
    struct Box {
        double x, wider;
    };
    // The width of `line`, laid out by Qt from `text` in the font
    // (LayOutShaped), as it prints. Where a character of it has no face, each
    // character Qt set in its placeholder takes the width of the glyph that
    // prints it, and its box goes into `boxes`, when given.
    double shapedWidth(const QTextLine &line, QStringView text, std::vector<Box> *boxes = nullptr);

private:
    PrintedChar resolve(char32_t c);
    double shaped(QStringView run, bool rightToLeft);

    QFont font_;
    double perThousandth_ = 0;  // dots
    // The characters of the font's family and style, whatever its size.
    struct Family;
    std::shared_ptr<Family> family_;
    std::array<double, 256> latin_{};  // the first 256 characters' advances at the font's size
};

}  // namespace printer
