#pragma once
// The font faces a PDF's texts are drawn in: each face used is embedded once,
// whatever its sizes; each character of a font of the job's table is drawn in
// the face the printer measured it in (PrintedAdvances). A face's Windows-1252
// characters are shown by their bytes in its first font, any other character
// by a two-byte code of its second font, numbered as it is first shown.
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QStringView>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/printer/PrintedAdvances.h"
#include "platform/printer/Printer.h"

namespace printer {

// A value for each character looked up, found by the character's row of 256
// and its place in the row: as quick as the code page's table for a text of
// any script. A row is made as its first character is set.
template <typename T>
class CharTable {
public:
    // The value set for `c`; nullptr when none is.
    const T *find(char32_t c) const {
        const size_t row = c >> 8;
        if (row >= rows_.size() || !rows_[row]) return nullptr;
        const Slot &slot = (*rows_[row])[c & 0xFF];
        return slot.set ? &slot.value : nullptr;
    }
    void insert(char32_t c, T value) {
        const size_t row = c >> 8;
        if (row >= rows_.size()) rows_.resize(row + 1);
        if (!rows_[row]) rows_[row] = std::make_unique<std::array<Slot, 256>>();
        (*rows_[row])[c & 0xFF] = {value, true};
    }

private:
    struct Slot {
        T value{};
        bool set = false;
    };
    std::vector<std::unique_ptr<std::array<Slot, 256>>> rows_;
};

// A font face as it is embedded: the widths and glyphs of the code page's
// bytes, and which bytes the file shows.
struct Face {
    int number = 0;  // the resource /F<number>
    QRawFont raw;    // at its design size: advances in font units
    bool embedded = false;
    // Its file holds outlines of another kind than TrueType's (compact
    // outlines, whether of an OpenType file or a collection, or Type 1):
    // the file's glyphs are drawn afresh as TrueType outlines from the
    // shapes the face gives, so that every reader shows them alike.
    bool redrawn = false;
    double unitsPerEm = 1000;
    double ascent = 0, descent = 0;   // as the printer measures lines, thousandths of an em
    std::array<double, 256> width{};  // thousandths of an em
    std::array<quint32, 256> glyph{};
    std::array<bool, 256> used{};
    bool boldFace = false, italicFace = false;
    // The characters beyond the code page the file shows in the face, by
    // the two-byte codes of the face's second font, which numbers them 1,
    // 2, ... as they are first shown: their glyphs and widths.
    CharTable<unsigned> wideCode;
    std::vector<std::u32string> wideText;  // the characters each code maps back to, by code - 1
    std::vector<quint32> wideGlyph;
    std::vector<double> wideWidth;  // thousandths of an em
    // The glyphs of shaped lines the second font shows, each by a code of its
    // own: a letter's form that joins it to its neighbours, a ligature.
    QHash<quint32, unsigned> glyphCode;
};

// A piece of text as it prints in a font where it is more than the bytes of
// the font's own face: shaped (PageContent::encodeShaped), the operators that
// show its glyphs, each where Qt puts it; else those that show its characters
// one after another, each in the face that draws it. Where in them the faces
// are set, which is written where the piece stands.
struct ShapedPiece {
    struct FaceSet {
        size_t at;  // in `ops`
        const Face *from, *to;
        bool wide;   // the face's second font
        double pen;  // points from the piece's start
    };
    std::string ops;
    std::vector<FaceSet> faceSets;
    double width = 0;  // thousandths of an em
};

// The pieces a font has shaped, left to right and right to left, and those it
// showed character by character, by their text: a page shows again what the
// pages before it showed.
struct ShapedPieces {
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
    };
    using ByText = std::unordered_map<std::u16string, ShapedPiece, TextHash, std::equal_to<>>;
    ByText byText[2];
    ByText drawn;

    // The piece of `text` among `pieces`, made by `make(piece)` when it is not
    // kept yet. A font keeps kKept pieces of a kind at most; past them it starts
    // anew.
    static constexpr size_t kKept = 4096;
    template <class Make>
    static const ShapedPiece &kept(ByText &pieces, QStringView text, Make &&make) {
        const std::u16string_view key(text.utf16(), size_t(text.size()));
        auto found = pieces.find(key);
        if (found == pieces.end()) {
            if (pieces.size() >= kKept) pieces.clear();
            found = pieces.emplace(key, ShapedPiece()).first;
            make(found->second);
        }
        return found->second;
    }
};

// A font of the job's table as it is drawn.
struct JobFont {
    Face *face = nullptr;
    int pixels = 1000;                  // its size in the printer's dots, as the layout measured it
    double ascent = 0;                  // dots from the top of a line to its baseline
    double tabStop = 0;                 // dots between tab stops
    bool bold = false, italic = false;  // as asked
    bool emboldened = false;            // bold asked of a face that has no bold of its own
    bool slanted = false;               // italic asked of a face that has no slant of its own
    // The face each byte is drawn in: the font's, or for a character it
    // lacks another, as the printer measured it.
    std::array<Face *, 256> drawnBy{};
    bool mixed = false;  // some byte is drawn in another face
    QFont font;          // as the printer lays it out
    // How its characters print: the faces that draw them and their widths.
    mutable PrintedAdvances advances;
    // The face of the file that draws each face of `advances`, by its index,
    // found as it is first drawn.
    mutable std::vector<Face *> drawers;
    std::shared_ptr<ShapedPieces> shaped;
};

// The faces of one file, in the order they were first drawn.
class FaceTable {
public:
    // The font `index` of the job's table `fonts`, which only grows: each font
    // is resolved once, when first drawn.
    JobFont &jobFont(size_t index, const std::vector<PrintFont> &fonts);
    // The face of the file that draws the characters `font.advances` prints
    // in its face `index` (PrintedChar::face); the font's own for 0, which
    // may have no file.
    Face &drawer(const JobFont &font, quint16 index);
    // The code of `c` in the face's second font, numbered when first shown:
    // the face's `glyph` (PrintedChar::glyph), its box for a missing glyph
    // where no face has `c`.
    static unsigned wideCodeOf(Face &face, char32_t c, quint32 glyph);

    // The code of `glyph`, a glyph of a shaped line, in the face's second
    // font, numbered when first shown; `chars` the characters it maps back to.
    static unsigned glyphCodeOf(Face &face, quint32 glyph, const std::u32string &chars);
    // The face of `raw`, a face Qt laid a text of `font` out in; nullptr for
    // the placeholder Qt lays out a character no face has in, which has no
    // file and draws boxes.
    Face *faceOfRun(const QRawFont &raw, const QFont &font);

    const std::vector<std::unique_ptr<Face>> &faces() const { return faces_; }

private:
    Face *faceFor(const QFont &font);
    // The faces the bytes `made`'s face lacks are drawn in.
    void findFallbacks(JobFont &made);
    // The face of `raw`, a face of `font`, whose lines stand `ascent` and
    // `descent` ems above and below their baselines.
    Face *faceOf(QRawFont raw, const QFont &font, double ascent, double descent);

    std::vector<std::unique_ptr<Face>> faces_;
    QHash<QByteArray, Face *> faceByFile_;
    std::vector<JobFont> jobFonts_;
};

}  // namespace printer
