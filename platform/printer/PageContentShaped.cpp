#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/printer/PageContent.h"
#include "platform/printer/PdfSyntax.h"

namespace printer {

using namespace pdf;

bool NeedsShaping(QStringView piece) {
    for (const QChar ch : piece) {
        const char16_t c = ch.unicode();
        // Hebrew, Arabic, Syriac, Thaana, N'Ko and their supplements; Hebrew
        // and Arabic presentation forms; the marks and embeddings of direction.
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE) ||
            c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
            return true;
    }
    return false;
}

namespace {

constexpr double kShapedDotsPerPoint = kFontDotsPerInch / kPointsPerInch;

char *putHex4(char *at, unsigned v) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) *at++ = kHex[(v >> shift) & 0xF];
    return at;
}

// The piece as Qt lays it out in `font` for the screen, its glyphs in the
// faces of `faces`.
ShapedPiece Shape(const QString &text, bool rightToLeft, const JobFont &font, FaceTable &faces) {
    // The paragraph runs left to right from where the printer put it, as a
    // list shows a line: each run of right-to-left letters within it right
    // to left. A right-to-left line's paragraph runs right to left, each run
    // of left-to-right letters within it left to right, and still starts
    // where the printer put it.
    QTextLayout layout(text, font.font);
    // The glyphs are asked for a character at a time: shaped once, kept.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    ShapedPiece piece;
    if (!line.isValid()) return piece;

    // The faces Qt drew the runs in.
    std::vector<std::pair<QRawFont, Face *>> known;
    const auto faceOf = [&](const QRawFont &raw) {
        for (const auto &k : known)
            if (k.first == raw) return k.second;
        Face *face = raw.isValid() ? faces.faceOfRun(raw, font.font) : nullptr;
        known.emplace_back(raw, face);
        return face;
    };
    // The glyphs in the order of the characters they are drawn for, each
    // once: a glyph drawn for several (a ligature) maps back to all of them.
    struct Shown {
        Face *face;
        quint32 glyph;
        QPointF at;
        std::u32string chars;
    };
    std::vector<Shown> shownGlyphs;
    std::map<std::tuple<Face *, quint32, qint64, qint64>, size_t> shownAt;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        int n = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            n = 2;
        }
        for (const QGlyphRun &run : layout.glyphRuns(int(i), n)) {
            Face *face = faceOf(run.rawFont());
            if (!face || !face->embedded) continue;
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype k = 0; k < indexes.size() && k < positions.size(); ++k) {
                const auto key = std::make_tuple(face, indexes[k], qint64(std::llround(positions[k].x() * 64)),
                                                 qint64(std::llround(positions[k].y() * 64)));
                const auto known = shownAt.find(key);
                if (known == shownAt.end()) {
                    shownAt.emplace(key, shownGlyphs.size());
                    shownGlyphs.push_back({face, indexes[k], positions[k], std::u32string(1, c)});
                } else if (shownGlyphs[known->second].chars.back() != c) {
                    shownGlyphs[known->second].chars.push_back(c);
                }
            }
        }
        i += n;
    }

    piece.glyphs.reserve(shownGlyphs.size());
    const Face *before = nullptr;
    for (const Shown &g : shownGlyphs) {
        piece.glyphs.push_back({g.face, FaceTable::glyphCodeOf(*g.face, g.glyph, g.chars),
                                g.at.x() / kShapedDotsPerPoint,
                                nearest((line.ascent() - g.at.y()) / kShapedDotsPerPoint * 100)});
        if (g.face != before) ++piece.faceChanges;
        before = g.face;
    }
    piece.width = line.horizontalAdvance() * 1000.0 / font.pixels;
    return piece;
}

// A font keeps this many pieces it shaped at most; past them it starts anew.
constexpr size_t kShapedPiecesKept = 4096;

}  // namespace

double PageContent::encodeShaped(QStringView piece, bool rightToLeft, const JobFont &font, double size, int color,
                                 double x, double baseline) {
    auto &shaped = font.shaped->byText[rightToLeft ? 1 : 0];
    const std::u16string_view key(piece.utf16(), size_t(piece.size()));
    auto found = shaped.find(key);
    if (found == shaped.end()) {
        if (shaped.size() >= kShapedPiecesKept) shaped.clear();
        found = shaped.emplace(key, Shape(piece.toString(), rightToLeft, font, faces_)).first;
    }
    const ShapedPiece &shown = found->second;

    // Each glyph with a move before it and its rise; each run's face and
    // the font's own set back at the end.
    const size_t room =
        kLead + 64 + (16 + 3 * kNumberRoom) * shown.glyphs.size() + (shown.faceChanges + 1) * 200;
    if (quoted.size() < room) quoted.resize(std::max(room, 2 * quoted.size()));
    char *at = quoted.data() + kLead;

    Face *current = font.face;
    bool currentWide = false;
    bool open = false;   // a TJ array is being written
    double pen = 0;      // where the next glyph would stand, points from the piece's start
    long long rise = 0;  // hundredths of a point above the baseline
    const auto close = [&] {
        if (open) at = std::copy_n("]TJ\n", 4, at);
        open = false;
    };
    for (const ShapedPiece::Glyph &g : shown.glyphs) {
        if (g.face != current || !currentWide) {
            close();
            appendFace(at, font, *current, *g.face, true, size, color, x + pen, baseline);
            current = g.face;
            currentWide = true;
        }
        if (g.rise != rise) {
            close();
            at = putHundredths(at, g.rise);
            at = std::copy_n(" Ts\n", 4, at);
            rise = g.rise;
        }
        if (!open) *at++ = '[';
        open = true;
        // A move of the pen, in thousandths of the text's size, leftward.
        const long long back = nearest((pen - g.x) * 1000 / size * 100);
        if (back != 0) at = putHundredths(at, back);
        *at++ = '<';
        at = putHex4(at, g.code);
        *at++ = '>';
        pen = g.x + g.face->wideWidth[g.code - 1] * size / 1000;
    }
    close();
    if (rise != 0) at = std::copy_n("0 Ts\n", 5, at);
    // Back at the piece's start: the text after it moves on from there.
    if (current != font.face || currentWide) {
        *at++ = '\n';
        appendFace(at, font, *current, *font.face, false, size, color, x, baseline);
    }
    quotedSize = shown.glyphs.empty() ? 0 : static_cast<size_t>(at - (quoted.data() + kLead));
    return shown.width;
}

}  // namespace printer
