#include "platform/printer/PageContent.h"

#include <algorithm>
#include <climits>

#include "platform/printer/PdfSyntax.h"

namespace printer {

using namespace pdf;

namespace {

constexpr double kDotsPerPoint = kFontDotsPerInch / kPointsPerInch;

}  // namespace

// encode() of the usual piece: characters of the code page, each drawn in
// the font's own face, which the piece starts in. Nearly every character
// of a report goes through this loop.
double PageContent::encodeInOwnFace(QStringView piece, Face &face) {
    const size_t room = kLead + 2 * static_cast<size_t>(piece.size()) + 5;
    if (quoted.size() < room) quoted.resize(std::max(room, 2 * quoted.size()));
    const std::array<unsigned char, 256> &kind = byteKinds();
    const char16_t *c = piece.utf16();
    char *const first = quoted.data() + kLead + 1;
    char *at = first;
    double width = 0;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const unsigned b = c[i];
        const unsigned k = kind[b];
        if (k == kHidden) continue;
        if (k == kEscaped) *at++ = '\\';
        *at++ = static_cast<char>(b);
        face.used[b] = true;
        width += face.width[b];
    }
    if (at == first) {
        quotedSize = 0;
        return width;
    }
    quoted[kLead] = '(';
    at = std::copy_n(")Tj", 3, at);
    quotedSize = static_cast<size_t>(at - first + 1);
    return width;
}

void PageContent::appendFace(char *&at, const JobFont &font, const Face &from, const Face &face, bool wide, double size,
                             int color, double x, double baseline) {
    std::string &op = faceOps;
    op.assign(wide ? "/U" : "/F");
    putInt(op, face.number);
    op.push_back(' ');
    putNum(op, size);
    op.append(" Tf\n");
    const bool bold = font.bold && !face.boldFace, wasBold = font.bold && !from.boldFace;
    if (bold != wasBold) {
        if (bold) {
            putColor(op, color, "RG");
            putNum(op, boldStroke(size));
            op.append(" w\n");
            penTouched = true;
        }
        op.append(bold ? "2 Tr\n" : "0 Tr\n");
    }
    const bool slant = font.italic && !face.italicFace, wasSlanted = font.italic && !from.italicFace;
    if (slant != wasSlanted) {
        op.append(slant ? "1 0 0.21 1 " : "1 0 0 1 ");
        putNum(op, x);
        op.push_back(' ');
        putNum(op, baseline);
        op.append(" Tm\n");
    }
    at = std::copy(op.begin(), op.end(), at);
}

// The characters of a text without tabs shown in `font` at `size` points
// from `x`, `baseline` (points), as operators into `quoted` (the faces'
// characters marked used); its width in thousandths of an em. The code
// page's characters are shown as its bytes in a face's first font, any
// other character by its code in the face's second font, and so is one of
// the code page's amid such characters where their face has it. A character
// the face lacks is shown in the face Qt lays it out in, and the font's own
// face is set back after it, as at the text's start. A piece other than
// the font's own bytes is kept as it was shown (ShapedPieces) and shown
// again from that. `plain`: every character of the piece is one of the code
// page's; `rightToLeft`: the piece is of a right-to-left line, which Qt
// lays out even where it holds no right-to-left letter: a full stop or a
// blank at either end of a Latin word stands on the other side of it than
// in a left-to-right line.
double PageContent::encode(QStringView piece, bool plain, bool rightToLeft, const JobFont &font, double size, int color,
                           double x, double baseline) {
    if (rightToLeft && font.face->embedded) return encodeShaped(piece, rightToLeft, font, size, color, x, baseline);
    if (plain && !font.mixed) return encodeInOwnFace(piece, *font.face);
    if (!plain && NeedsShaping(piece)) return encodeShaped(piece, rightToLeft, font, size, color, x, baseline);
    // A font's pieces are shown at the one size the font has.
    const ShapedPiece &shown =
        ShapedPieces::kept(font.shaped->drawn, piece, [&](ShapedPiece &made) { draw(piece, plain, font, size, made); });
    return show(shown, font, size, color, x, baseline);
}

void PageContent::draw(QStringView piece, bool plain, const JobFont &font, double size, ShapedPiece &made) {
    const std::array<bool, 256> &shown = drawable();
    // A letter and the accents typed after it print as the one letter
    // the screen shows, where the face has it.
    QString composed;
    const QStringView text =
        plain ? piece : QStringView(composed = piece.toString().normalized(QString::NormalizationForm_C));
    std::string &ops = made.ops;
    ops.reserve(3 * static_cast<size_t>(text.size()) + 8);
    Face *current = font.face;
    bool currentWide = false;  // the face's second font is set
    bool open = false;         // a string is being written
    double width = 0;
    auto close = [&] {
        if (open) ops.append(")Tj ");
        open = false;
    };
    auto switchTo = [&](Face *drawer, bool wide) {
        if (drawer == current && wide == currentWide) return;
        close();
        made.faceSets.push_back({ops.size(), current, drawer, wide, width * size / 1000});
        current = drawer;
        currentWide = wide;
    };
    auto showCode = [&](Face *drawer, char32_t c, quint32 glyph) {
        const unsigned code = FaceTable::wideCodeOf(*drawer, c, glyph);
        switchTo(drawer, true);
        if (!open) ops.push_back('(');
        open = true;
        char bytes[4];
        ops.append(bytes, putCode(bytes, code));
        width += drawer->wideWidth[code - 1];
    };
    auto take = [&](unsigned b, char32_t c) {
        if (!shown[b]) return;
        Face *drawer = font.drawnBy[b];
        // Among characters of the second font, one of the code page's its
        // face has is shown by a code of that font too, not by setting the
        // first font for it and the second again after it.
        if (currentWide && drawer == current && drawer->glyph[b] != 0) return showCode(drawer, c, drawer->glyph[b]);
        switchTo(drawer, false);
        if (!open) ops.push_back('(');
        open = true;
        if (b == '(' || b == ')' || b == '\\') ops.push_back('\\');
        ops.push_back(static_cast<char>(b));
        drawer->used[b] = true;
        width += drawer->width[b];
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        const int b = byteOf(c);
        if (b >= 0) {
            take(unsigned(b), c);
            continue;
        }
        if (printsNothing(c)) continue;
        const PrintedChar drawn = font.advances.drawn(c);
        Face &drawer = faces_.drawer(font, drawn.face);
        if (drawer.embedded)
            showCode(&drawer, c, drawn.glyph);
        else
            take('?', U'?');
    }
    if (open) ops.append(")Tj");
    // Back at the piece's start: the text after it moves on from there.
    if (current != font.face || currentWide) made.faceSets.push_back({ops.size(), current, font.face, false, 0});
    made.width = width;
}

void PageContent::write(const PrintedPage &printed, const std::vector<PrintFont> &fonts, double top, double margin,
                        std::string &c) {
    c.clear();
    // Lines end square, as a pen's ends do on the screen.
    c.append("2 J\n");
    int face = -1, pixels = -1, fill = 0, stroke = 0, mode = 0;
    double penWidth = -1;  // of lines, and of the outlines of texts drawn bold
    // The texts between two lines are one text object, each placed from
    // the start of the one before: the page's content is most of the file
    // and of the time it takes to deflate. The start of the text line, in
    // hundredths of a point: each move is rounded from where the last one
    // was rounded to, so that moves add up to no error.
    bool inText = false, lineSlanted = false;
    long long lineX = 0, lineY = 0;
    // The operators that move there, written at `at`; the end of them.
    const auto moveTo = [&](char *at, double x, double y, bool slanted) {
        const long long toX = nearest(x * 100), toY = nearest(y * 100);
        if (!inText) {
            at = std::copy_n("BT\n", 3, at);
            inText = true;
            lineX = lineY = 0;
            lineSlanted = false;
        }
        if (slanted == lineSlanted && (!slanted || toY == lineY)) {
            // Along the baseline a slant moves nothing up or down.
            at = putHundredths(at, toX - lineX);
            *at++ = ' ';
            at = putHundredths(at, toY - lineY);
            at = std::copy_n(" Td", 3, at);
        } else {
            const std::string_view matrix = slanted ? "1 0 0.21 1 " : "1 0 0 1 ";
            at = std::copy(matrix.begin(), matrix.end(), at);
            at = putHundredths(at, toX);
            *at++ = ' ';
            at = putHundredths(at, toY);
            at = std::copy_n(" Tm", 3, at);
        }
        lineX = toX;
        lineY = toY;
        lineSlanted = slanted;
        return at;
    };
    static_assert(kLead >= 3 + 11 + 2 * kNumberRoom + 4, "the room before a text holds its move");
    for (const Mark &mark : printed.marks) {
        if (mark.kind == Mark::Line) {
            if (inText) c.append("ET\n");
            inText = false;
            const LineItem &line = mark.line;
            if (line.color != stroke) {
                putColor(c, line.color, "RG");
                stroke = line.color;
            }
            const double w = line.width * kPointsPerInch;
            if (w != penWidth) {
                putNum(c, w);
                c.append(" w\n");
                penWidth = w;
            }
            putNum(c, margin + line.x1 * kPointsPerInch);
            c.push_back(' ');
            putNum(c, top - line.y1 * kPointsPerInch);
            c.append(" m ");
            putNum(c, margin + line.x2 * kPointsPerInch);
            c.push_back(' ');
            putNum(c, top - line.y2 * kPointsPerInch);
            c.append(" l S\n");
            continue;
        }
        if (mark.length == 0 || mark.font >= fonts.size()) continue;
        JobFont &font = faces_.jobFont(mark.font, fonts);
        const QStringView text = printed.textOf(mark);
        const double size = font.pixels / kDotsPerPoint;
        const double perThousandth = font.pixels / 1000.0;  // dots
        // Each piece between tabs from where the one before ended; a tab moves
        // on to the printer's next tab stop, as the layout measured it.
        const double left = mark.x * kFontDotsPerInch;
        const double baseline = top - (mark.y * kFontDotsPerInch + font.ascent) / kDotsPerPoint;
        // Texts are short: a plain loop finds the tab sooner than a search,
        // and tells meanwhile whether the piece holds only the code page's
        // characters. Where the piece from `from` ends: at its tab, or at the
        // text's end.
        const auto pieceEnd = [&](qsizetype from, bool &beyond) {
            beyond = false;
            qsizetype tab = from;
            for (; tab < text.size() && text[tab] != u'\t'; ++tab) beyond |= beyondCodePage(text[tab].unicode());
            return tab;
        };
        // The runs of a right-to-left line that holds a tab stand mirrored
        // (TabbedRuns), each measured as it is shown.
        runs.measure(
            text, mark.rightToLeft, left,
            [&](QStringView piece) {
                const bool beyond =
                    std::any_of(piece.begin(), piece.end(), [](QChar ch) { return beyondCodePage(ch.unicode()); });
                return encode(piece, !beyond, true, font, size, mark.line.color, margin, baseline) * perThousandth;
            },
            [&] { return font.tabStop; });
        double x = left;
        bool started = false;  // the text's colour and face are set
        qsizetype from = 0;
        for (size_t index = 0;; ++index) {
            bool beyond = false;
            qsizetype tab = pieceEnd(from, beyond);
            const QStringView piece = text.mid(from, tab - from);
            if (tab == text.size()) tab = -1;
            const double at = runs.at(index, x);
            quotedSize = 0;
            const double advance = piece.isEmpty() ? 0
                                                   : encode(piece, !beyond, mark.rightToLeft, font, size,
                                                            mark.line.color, margin + at / kDotsPerPoint, baseline) *
                                                         perThousandth;
            if (quotedSize > 0) {
                if (!started) {
                    if (mark.line.color != fill) {
                        putColor(c, mark.line.color, "rg");
                        fill = mark.line.color;
                    }
                    if (font.face->number != face || font.pixels != pixels) {
                        c.append("/F");
                        putInt(c, font.face->number);
                        c.push_back(' ');
                        putNum(c, size);
                        c.append(" Tf\n");
                        face = font.face->number;
                        pixels = font.pixels;
                    }
                    const int wanted = font.emboldened ? 2 : 0;
                    if (wanted != mode) {
                        if (wanted) {
                            // A face drawn bold by outlining its glyphs in the text's colour.
                            if (mark.line.color != stroke) {
                                putColor(c, mark.line.color, "RG");
                                stroke = mark.line.color;
                            }
                            const double w = boldStroke(size);
                            if (w != penWidth) {
                                putNum(c, w);
                                c.append(" w\n");
                                penWidth = w;
                            }
                        }
                        putInt(c, wanted);
                        c.append(" Tr\n");
                        mode = wanted;
                    }
                    started = true;
                }
                char move[kLead];
                const size_t moved =
                    static_cast<size_t>(moveTo(move, margin + at / kDotsPerPoint, baseline, font.slanted) - move);
                char *const line = quoted.data() + kLead - moved;
                std::copy_n(move, moved, line);
                line[moved + quotedSize] = '\n';
                c.append(line, moved + quotedSize + 1);
                if (penTouched) {
                    stroke = INT_MIN;
                    penWidth = -1;
                    penTouched = false;
                }
            }
            x += advance;
            if (tab < 0) break;
            if (font.tabStop > 0) x = NextTabStop(x, font.tabStop);
            from = tab + 1;
        }
    }
    if (inText) c.append("ET\n");
}

}  // namespace printer
