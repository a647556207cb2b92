#include "platform/printer/TrueTypeSubset.h"

#include <QRawFont>
#include <algorithm>

#include "platform/printer/FontTables.h"

namespace printer {

namespace {

// The glyphs the file shows, and the glyphs they are made of.
std::vector<bool> glyphsShown(const std::vector<quint32> &shown, const QByteArray &glyf,
                              const std::vector<quint32> &loca) {
    const size_t count = loca.size() - 1;
    std::vector<bool> keep(count, false);
    std::vector<quint32> todo{0};  // the glyph of a missing character is always there
    todo.insert(todo.end(), shown.begin(), shown.end());
    while (!todo.empty()) {
        const quint32 g = todo.back();
        todo.pop_back();
        if (g >= count || keep[g]) continue;
        keep[g] = true;
        qsizetype at = loca[g];
        const qsizetype end = loca[g + 1];
        if (end - at < 10 || sfnt::s16(glyf, at) >= 0) continue;
        // A composite glyph: each of its parts.
        at += 10;
        for (;;) {
            if (at + 4 > end) break;
            const unsigned flags = sfnt::u16(glyf, at);
            todo.push_back(sfnt::u16(glyf, at + 2));
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            if (!(flags & 0x0020)) break;
        }
    }
    return keep;
}

// A glyph's outline from `glyf`, without the instructions that fit it to a
// screen's pixels: readers of PDF draw outlines as they are, and the
// instructions are most of a glyph's bytes. The font's names and Windows
// metrics are left out too: the font dictionary gives them.
void appendOutline(std::string &out, const QByteArray &glyf, quint32 from, quint32 to) {
    const size_t start = out.size();
    out.append(glyf.constData() + from, to - from);
    const qsizetype length = qsizetype(to - from);
    if (length < 10) return;
    const QByteArray g = glyf.mid(from, length);
    const int contours = sfnt::s16(g, 0);
    if (contours >= 0) {
        const qsizetype at = 10 + 2 * qsizetype(contours);
        const unsigned instructions = sfnt::u16(g, at);
        if (at + 2 + qsizetype(instructions) > length) return;
        out.resize(start + size_t(at));
        sfnt::put16(out, 0);
        out.append(g.constData() + at + 2 + instructions, size_t(length - at - 2 - instructions));
        return;
    }
    // A composite glyph: its instructions follow the last part.
    qsizetype at = 10;
    for (;;) {
        if (at + 4 > length) return;
        const unsigned flags = sfnt::u16(g, at);
        qsizetype next = at + 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008)
            next += 2;
        else if (flags & 0x0040)
            next += 4;
        else if (flags & 0x0080)
            next += 8;
        if (next > length) return;
        if (!(flags & 0x0020)) {
            sfnt::set16(out, start + size_t(at), flags & ~0x0100u);
            out.resize(start + size_t(next));
            return;
        }
        at = next;
    }
}

}  // namespace

std::string TrueTypeSubset(const QRawFont &raw, const std::vector<quint32> &shown,
                           const std::vector<std::pair<unsigned, unsigned>> &chars) {
    const QByteArray glyf = raw.fontTable("glyf"), loca = raw.fontTable("loca"), head = raw.fontTable("head"),
                     maxp = raw.fontTable("maxp");
    if (glyf.isEmpty() || loca.isEmpty() || head.size() < 54 || maxp.size() < 6) return {};
    const unsigned count = sfnt::u16(maxp, 4);
    const bool longOffsets = sfnt::s16(head, 50) != 0;
    std::vector<quint32> offsets(count + 1);
    for (unsigned g = 0; g <= count; ++g) {
        offsets[g] = longOffsets ? sfnt::u32(loca, qsizetype(g) * 4) : sfnt::u16(loca, qsizetype(g) * 2) * 2u;
        if (offsets[g] > quint32(glyf.size()) || (g > 0 && offsets[g] < offsets[g - 1])) return {};
    }
    const std::vector<bool> keep = glyphsShown(shown, glyf, offsets);
    // The glyphs after the last one shown are left out altogether, with
    // their metrics: a text's glyphs are mostly among a font's first.
    unsigned kept = 1;
    for (unsigned g = 0; g < count; ++g)
        if (keep[g]) kept = g + 1;
    std::string newGlyf, newLoca;
    for (unsigned g = 0; g < kept; ++g) {
        sfnt::put32(newLoca, static_cast<quint32>(newGlyf.size()));
        if (!keep[g]) continue;
        appendOutline(newGlyf, glyf, offsets[g], offsets[g + 1]);
        newGlyf.resize((newGlyf.size() + 3) & ~size_t(3), '\0');
    }
    sfnt::put32(newLoca, static_cast<quint32>(newGlyf.size()));
    std::string newHead = sfnt::bytes(head);
    sfnt::set16(newHead, 8, 0);  // the whole file's checksum: not kept
    sfnt::set16(newHead, 10, 0);
    sfnt::set16(newHead, 50, 1);  // long glyph offsets

    const std::string cmap = sfnt::unicodeCmap(chars);

    // The table of glyph names is not needed: only its header is kept.
    std::string post = sfnt::bytes(raw.fontTable("post").left(32));
    post.resize(32, '\0');
    sfnt::set16(post, 0, 3);
    sfnt::set16(post, 2, 0);

    std::vector<std::pair<std::string, std::string>> tables = {
        {"glyf", newGlyf}, {"loca", newLoca}, {"head", newHead}, {"cmap", cmap}, {"post", post},
    };
    std::string newMaxp = sfnt::bytes(maxp);
    sfnt::set16(newMaxp, 4, kept);
    std::string newHhea = sfnt::bytes(raw.fontTable("hhea")), newHmtx = sfnt::bytes(raw.fontTable("hmtx"));
    if (newHhea.size() < 36) return {};
    // Full metrics for the first glyphs, then left side bearings alone.
    const unsigned metrics = std::min(sfnt::u16(raw.fontTable("hhea"), 34), kept);
    sfnt::set16(newHhea, 34, metrics);
    const size_t hmtxSize = size_t(metrics) * 4 + size_t(kept - metrics) * 2;
    if (newHmtx.size() < hmtxSize) return {};
    newHmtx.resize(hmtxSize);
    tables.emplace_back("maxp", newMaxp);
    tables.emplace_back("hhea", newHhea);
    tables.emplace_back("hmtx", newHmtx);
    return sfnt::assemble(0x00010000, std::move(tables));
}

}  // namespace printer
