#include "platform/printer/RedrawnFont.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "platform/printer/FontTables.h"

namespace printer {

namespace {

// A redrawn glyph's outline in whole units of its em, y upwards, as
// TrueType draws it: contours of points on the outline and quadratic
// control points off it.
struct OutlinePoint {
    int x, y;
    bool on;
};
using Contour = std::vector<OutlinePoint>;
// Units to the em of a redrawn face: fine enough that rounding to them
// moves no point by a visible amount at any size.
static constexpr int kRedrawnEm = 2048;

OutlinePoint outlinePoint(QPointF p, bool on) {
    // Qt's y runs down the page, a font's up.
    return {int(std::lround(p.x())), int(std::lround(-p.y())), on};
}

// The cubic piece from p0 (the contour's last point) as quadratic pieces
// that stray from it by at most a unit, halving it until one does.
void appendCubic(Contour &contour, QPointF p0, QPointF p1, QPointF p2, QPointF p3, int depth) {
    const QPointF d = p3 - 3 * p2 + 3 * p1 - p0;
    if (depth < 10 && std::sqrt(3.0) / 36 * std::hypot(d.x(), d.y()) > 1.0) {
        const QPointF a = (p0 + p1) / 2, b = (p1 + p2) / 2, c = (p2 + p3) / 2;
        const QPointF ab = (a + b) / 2, bc = (b + c) / 2, middle = (ab + bc) / 2;
        appendCubic(contour, p0, a, ab, middle, depth + 1);
        appendCubic(contour, middle, bc, c, p3, depth + 1);
        return;
    }
    contour.push_back(outlinePoint((3 * (p1 + p2) - p0 - p3) / 4, false));
    contour.push_back(outlinePoint(p3, true));
}

std::vector<Contour> contoursOf(const QPainterPath &path) {
    std::vector<Contour> contours;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF at(e.x, e.y);
        if (e.type == QPainterPath::MoveToElement || contours.empty()) {
            contours.emplace_back();
            contours.back().push_back(outlinePoint(at, true));
        } else if (e.type == QPainterPath::LineToElement) {
            contours.back().push_back(outlinePoint(at, true));
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            appendCubic(contours.back(), last, at, QPointF(c2.x, c2.y), QPointF(end.x, end.y), 0);
            i += 2;
            last = QPointF(end.x, end.y);
            continue;
        }
        last = at;
    }
    // A contour closes by itself: a last point on its first is dropped, and
    // so are contours that enclose nothing.
    std::vector<Contour> closed;
    for (Contour &c : contours) {
        if (c.size() > 1 && c.back().on && c.back().x == c.front().x && c.back().y == c.front().y) c.pop_back();
        if (c.size() >= 3) closed.push_back(std::move(c));
    }
    return closed;
}

// A simple TrueType glyph of the contours; `box` grows to take in its points.
void appendGlyph(std::string &out, const std::vector<Contour> &contours, std::array<int, 4> &box) {
    if (contours.empty()) return;
    std::array<int, 4> own = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Contour &c : contours)
        for (const OutlinePoint &p : c) {
            own[0] = std::min(own[0], p.x);
            own[1] = std::min(own[1], p.y);
            own[2] = std::max(own[2], p.x);
            own[3] = std::max(own[3], p.y);
        }
    sfnt::put16(out, static_cast<unsigned>(contours.size()));
    for (const int v : own) sfnt::put16(out, static_cast<unsigned>(v) & 0xFFFF);
    unsigned points = 0;
    for (const Contour &c : contours) {
        points += static_cast<unsigned>(c.size());
        sfnt::put16(out, points - 1);
    }
    sfnt::put16(out, 0);  // no instructions
    // Each point's flags, then its moves along x and along y from the one
    // before: a byte and a sign in its flags when it fits, none when it is 0.
    std::string xs, ys;
    int x = 0, y = 0;
    for (const Contour &c : contours)
        for (const OutlinePoint &p : c) {
            unsigned flags = p.on ? 0x01 : 0x00;
            auto move = [&flags](std::string &to, int delta, unsigned shortBit, unsigned sameOrPositive) {
                if (delta == 0) {
                    flags |= sameOrPositive;
                } else if (delta > -256 && delta < 256) {
                    flags |= shortBit | (delta > 0 ? sameOrPositive : 0);
                    to.push_back(static_cast<char>(std::abs(delta)));
                } else {
                    sfnt::put16(to, static_cast<unsigned>(delta) & 0xFFFF);
                }
            };
            move(xs, p.x - x, 0x02, 0x10);
            move(ys, p.y - y, 0x04, 0x20);
            x = p.x;
            y = p.y;
            out.push_back(static_cast<char>(flags));
        }
    out.append(xs);
    out.append(ys);
    for (int i = 0; i < 2; ++i) box[size_t(i)] = std::min(box[size_t(i)], own[size_t(i)]);
    for (int i = 2; i < 4; ++i) box[size_t(i)] = std::max(box[size_t(i)], own[size_t(i)]);
}

}  // namespace

std::string RedrawnFont(const RedrawnFace &face, const std::vector<std::pair<unsigned, quint32>> &mapped,
                        const std::vector<quint32> &unmapped, std::vector<quint32> &unmappedNumbers) {
    QRawFont raw = face.raw;
    raw.setPixelSize(kRedrawnEm);
    std::vector<quint32> drawn{0};  // the face's own mark of a missing glyph comes first
    QHash<quint32, quint32> numbered;
    const auto renumber = [&](quint32 g) -> quint32 {
        if (g == 0) return 0;
        auto found = numbered.constFind(g);
        if (found == numbered.constEnd()) {
            found = numbered.insert(g, static_cast<quint32>(drawn.size()));
            drawn.push_back(g);
        }
        return *found;
    };
    std::vector<std::pair<unsigned, unsigned>> chars;
    for (const auto &[c, g] : mapped) chars.emplace_back(c, renumber(g));
    unmappedNumbers.clear();
    for (const quint32 g : unmapped) unmappedNumbers.push_back(renumber(g));
    std::string glyf, loca, hmtx;
    std::array<int, 4> box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    unsigned maxPoints = 0, maxContours = 0, widest = 0;
    for (const quint32 g : drawn) {
        sfnt::put32(loca, static_cast<quint32>(glyf.size()));
        const std::vector<Contour> contours = contoursOf(raw.pathForGlyph(g));
        std::array<int, 4> own = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        appendGlyph(glyf, contours, own);
        glyf.resize((glyf.size() + 3) & ~size_t(3), '\0');
        unsigned points = 0;
        for (const Contour &c : contours) points += static_cast<unsigned>(c.size());
        maxPoints = std::max(maxPoints, points);
        maxContours = std::max(maxContours, static_cast<unsigned>(contours.size()));
        QPointF advance;
        raw.advancesForGlyphIndexes(&g, &advance, 1);
        const auto width = static_cast<unsigned>(std::max(0L, std::lround(advance.x())));
        widest = std::max(widest, width);
        sfnt::put16(hmtx, width);
        sfnt::put16(hmtx, contours.empty() ? 0 : static_cast<unsigned>(own[0]) & 0xFFFF);
        if (!contours.empty())
            for (size_t i = 0; i < 4; ++i) box[i] = i < 2 ? std::min(box[i], own[i]) : std::max(box[i], own[i]);
    }
    sfnt::put32(loca, static_cast<quint32>(glyf.size()));
    if (box[0] > box[2]) box = {0, 0, 0, 0};
    const auto count = static_cast<unsigned>(drawn.size());
    const double toEm = double(kRedrawnEm) / 1000;

    std::string head;
    sfnt::put32(head, 0x00010000);
    sfnt::put32(head, 0x00010000);  // revision
    sfnt::put32(head, 0);           // the whole file's checksum: not kept
    sfnt::put32(head, 0x5F0F3CF5);
    sfnt::put16(head, 0x0003);  // baseline at 0, left side bearings at each glyph's left
    sfnt::put16(head, kRedrawnEm);
    head.append(16, '\0');  // created and modified: unknown
    for (const int v : box) sfnt::put16(head, static_cast<unsigned>(v) & 0xFFFF);
    sfnt::put16(head, (face.bold ? 1 : 0) | (face.italic ? 2 : 0));
    sfnt::put16(head, 8);  // the smallest readable size in pixels
    sfnt::put16(head, 2);
    sfnt::put16(head, 1);  // long glyph offsets
    sfnt::put16(head, 0);

    std::string hhea;
    sfnt::put32(hhea, 0x00010000);
    sfnt::put16(hhea, static_cast<unsigned>(std::lround(face.ascent * toEm)) & 0xFFFF);
    sfnt::put16(hhea, static_cast<unsigned>(-std::lround(face.descent * toEm)) & 0xFFFF);
    sfnt::put16(hhea, 0);
    sfnt::put16(hhea, widest);
    sfnt::put16(hhea, static_cast<unsigned>(box[0]) & 0xFFFF);
    sfnt::put16(hhea, 0);
    sfnt::put16(hhea, static_cast<unsigned>(box[2]) & 0xFFFF);
    sfnt::put16(hhea, 1);  // upright caret
    hhea.append(14, '\0');
    sfnt::put16(hhea, count);

    std::string maxp;
    sfnt::put32(maxp, 0x00010000);
    sfnt::put16(maxp, count);
    sfnt::put16(maxp, maxPoints);
    sfnt::put16(maxp, maxContours);
    sfnt::put32(maxp, 0);
    sfnt::put16(maxp, 2);  // zones
    maxp.append(16, '\0');

    // The header of the face's own table of glyph names, where it has one.
    std::string post = sfnt::bytes(raw.fontTable("post").left(32));
    post.resize(32, '\0');
    sfnt::set16(post, 0, 3);
    sfnt::set16(post, 2, 0);
    if (QFontDatabase::isFixedPitch(raw.familyName(), raw.styleName())) sfnt::set16(post, 14, 1);

    return sfnt::assemble(0x00010000, {{"glyf", glyf},
                                       {"loca", loca},
                                       {"head", head},
                                       {"hhea", hhea},
                                       {"hmtx", hmtx},
                                       {"maxp", maxp},
                                       {"cmap", sfnt::unicodeCmap(chars)},
                                       {"post", post}});
}

}  // namespace printer
