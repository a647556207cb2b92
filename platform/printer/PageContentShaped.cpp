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

namespace {

constexpr double kShapedDotsPerPoint = kFontDotsPerInch / kPointsPerInch;

// The piece as Qt lays it out in `font` for the screen, its glyphs in the
// faces of `faces`, shown at `size` points.
ShapedPiece Shape(const QString &text, bool rightToLeft, const JobFont &font, double size, FaceTable &faces) {
    QTextLayout layout(text, font.font);
    LayOutShaped(layout, rightToLeft);
    const QTextLine line = layout.lineAt(0);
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
        for (const QGlyphRun &run : line.glyphRuns(int(i), n)) {
            // A character no face has is laid out in Qt's placeholder, and
            // so are the characters Qt sets with it: each prints as the
            // printer measured it (PrintedAdvances), in the face that has it
            // or as the font's box for a missing glyph.
            const bool missing = IsPlaceholder(run.rawFont());
            Face *face = faceOf(run.rawFont());
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            if (missing) {
                if (indexes.isEmpty() || positions.isEmpty()) continue;
                if (printsNothing(c)) break;
                const PrintedChar drawn = font.advances.drawn(c);
                face = &faces.drawer(font, drawn.face);
                if (!face->embedded) break;
                // Its code, with the glyph that prints it, shows its box below.
                FaceTable::wideCodeOf(*face, c, drawn.glyph);
            }
            if (!face || !face->embedded) continue;
            for (qsizetype k = 0; k < indexes.size() && k < positions.size(); ++k) {
                // The boxes of a cluster may stand on one another: each is
                // told by its place in the cluster.
                const quint32 glyph = missing ? 0 : indexes[k];
                const auto key =
                    std::make_tuple(face, missing ? ~quint32(k) : glyph, qint64(std::llround(positions[k].x() * 64)),
                                    qint64(std::llround(positions[k].y() * 64)));
                const auto known = shownAt.find(key);
                if (known == shownAt.end()) {
                    shownAt.emplace(key, shownGlyphs.size());
                    shownGlyphs.push_back({face, glyph, positions[k], std::u32string(1, c)});
                    // A box stands for one character: the next characters of
                    // its cluster take the cluster's other boxes.
                    if (missing) break;
                } else if (!missing && shownGlyphs[known->second].chars.back() != c) {
                    shownGlyphs[known->second].chars.push_back(c);
                }
            }
        }
        i += n;
    }

    // Every glyph right of a box moves by what the glyph that prints the
    // box's character is wider than it (PrintedAdvances).
    std::vector<PrintedAdvances::Box> boxes;
    piece.width = font.advances.shapedWidth(line, text, &boxes) * 1000.0 / font.pixels;
    if (!boxes.empty())
        for (Shown &g : shownGlyphs) {
            double by = 0;
            for (const PrintedAdvances::Box &b : boxes)
                if (b.x < g.at.x() - 1.0 / 128) by += b.wider;
            g.at.rx() += by;
        }

    // Each glyph with a move before it and its rise; each run's face and
    // the font's own set back at the end.
    std::string &ops = piece.ops;
    ops.reserve((8 + 2 * kNumberRoom) * shownGlyphs.size());
    char number[kNumberRoom];
    const auto putNumber = [&](long long n) { ops.append(number, putHundredths(number, n)); };
    const Face *current = font.face;
    bool currentWide = false;
    bool open = false;   // a TJ array is being written
    double pen = 0;      // where the next glyph would stand, points from the piece's start
    long long rise = 0;  // hundredths of a point above the baseline
    const auto close = [&] {
        if (open) ops.append("]TJ\n");
        open = false;
    };
    for (const Shown &g : shownGlyphs) {
        if (g.face != current || !currentWide) {
            close();
            piece.faceSets.push_back({ops.size(), current, g.face, true, pen});
            current = g.face;
            currentWide = true;
        }
        const double gx = g.at.x() / kShapedDotsPerPoint;
        const long long up = nearest((line.ascent() - g.at.y()) / kShapedDotsPerPoint * 100);
        if (up != rise) {
            close();
            putNumber(up);
            ops.append(" Ts\n");
            rise = up;
        }
        if (!open) ops.push_back('[');
        open = true;
        // A move of the pen, in thousandths of the text's size, leftward.
        const long long back = nearest((pen - gx) * 1000 / size * 100);
        if (back != 0) putNumber(back);
        // The box is shown for each character it stands for by a code of
        // the character's own, which maps back to it.
        const unsigned code = g.glyph == 0 && g.chars.size() == 1 ? FaceTable::wideCodeOf(*g.face, g.chars.front(), 0)
                                                                  : FaceTable::glyphCodeOf(*g.face, g.glyph, g.chars);
        char string[10] = {'('};
        char *end = putCode(string + 1, code);
        *end++ = ')';
        ops.append(string, end);
        pen = gx + g.face->wideWidth[code - 1] * size / 1000;
    }
    close();
    if (rise != 0) ops.append("0 Ts\n");
    // Back at the piece's start: the text after it moves on from there.
    if (current != font.face || currentWide) {
        ops.push_back('\n');
        piece.faceSets.push_back({ops.size(), current, font.face, false, 0});
    }
    return piece;
}

}  // namespace

double PageContent::encodeShaped(QStringView piece, bool rightToLeft, const JobFont &font, double size, int color,
                                 double x, double baseline) {
    // A font's pieces are shown at the one size the font has.
    const ShapedPiece &shown =
        ShapedPieces::kept(font.shaped->byText[rightToLeft ? 1 : 0], piece,
                           [&](ShapedPiece &made) { made = Shape(piece.toString(), rightToLeft, font, size, faces_); });
    return show(shown, font, size, color, x, baseline);
}

double PageContent::show(const ShapedPiece &shown, const JobFont &font, double size, int color, double x,
                         double baseline) {
    quotedSize = 0;
    if (shown.ops.empty()) return shown.width;

    // The piece's operators, each face set where the piece stands, and the
    // end of its line.
    const size_t room = kLead + shown.ops.size() + 200 * shown.faceSets.size() + 1;
    if (quoted.size() < room) quoted.resize(std::max(room, 2 * quoted.size()));
    char *const start = quoted.data() + kLead;
    char *at = start;
    size_t from = 0;
    for (const ShapedPiece::FaceSet &set : shown.faceSets) {
        at = std::copy(shown.ops.data() + from, shown.ops.data() + set.at, at);
        from = set.at;
        appendFace(at, font, *set.from, *set.to, set.wide, size, color, x + set.pen, baseline);
    }
    at = std::copy(shown.ops.data() + from, shown.ops.data() + shown.ops.size(), at);
    quotedSize = static_cast<size_t>(at - start);
    return shown.width;
}

}  // namespace printer
