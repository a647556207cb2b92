/*
 * Writes one face's PDF objects: a single-byte TrueType font over the Windows-1252 bytes the face
 * uses, and, when asked, a two-byte Type0 font for the other characters. Both fonts share one
 * embedded file, which is either the face's own TrueType subset or an outline redrawn from Qt's
 * glyph shapes. Each font gets a ToUnicode map so that text can be copied back out. Only the
 * object numbers passed in are fixed beforehand; the descriptors, the file and the maps take new
 * numbers from `objects` as they are written.
 */
#include "platform/printer/PdfFontObjects.h"

#include <cmath>

#include "platform/printer/FontTables.h"
#include "platform/printer/PdfSyntax.h"
#include "platform/printer/RedrawnFont.h"
#include "platform/printer/TrueTypeSubset.h"
#include "platform/printer/UnicodeCMap.h"

namespace printer {

using namespace pdf;

namespace {

// The descriptor of an embedded face named `baseName`, its file `file` in `fileObject`.
void putDescriptor(PdfObjects &objects, int object, const Face &face, const std::string &baseName,
                   const std::string &file, int fileObject) {
    std::string &out = objects.out;
    const QByteArray head = sfnt::tableOf(file, "head"), post = sfnt::tableOf(file, "post");
    // A nonzero value at offset 18 of head rescales the file's units to thousandths, and zero
    // leaves them as they are. For example, 2048 gives 1000/2048 ≈ 0.488, so a box edge of -1024
    // becomes -500.
    const double fileUnit = sfnt::u16(head, 18) > 0 ? 1000.0 / sfnt::u16(head, 18) : 1;
    int flags = 32;  // not symbolic: the code page's characters
    if (sfnt::u32(post, 12) != 0) flags |= 1;
    if (face.italicFace) flags |= 64;
    objects.beginObject(object);
    out.append("<< /Type /FontDescriptor /FontName /");
    out.append(baseName);
    out.append(" /Flags ");
    putInt(out, flags);
    out.append(" /FontBBox [");
    for (int i = 0; i < 4; ++i) {
        if (i) out.push_back(' ');
        putNum(out, std::round(sfnt::s16(head, 36 + 2 * i) * fileUnit));
    }
    out.append("] /ItalicAngle ");
    // A signed 16.16 fixed-point value, so 0xFFF40000 reads as -12 degrees.
    putNum(out, static_cast<qint32>(sfnt::u32(post, 4)) / 65536.0);
    out.append(" /Ascent ");
    putNum(out, std::round(face.ascent));
    out.append(" /Descent ");
    putNum(out, -std::round(face.descent));
    out.append(" /CapHeight ");
    putNum(out, std::round(face.raw.capHeight() * 1000.0 / face.unitsPerEm));
    out.append(" /StemV ");
    putInt(out, face.boldFace ? 120 : 80);
    out.append(" /FontFile2 ");
    putRef(out, fileObject);
    out.append(" >>\n");
    objects.endObject();
}

}  // namespace

bool PutFace(PdfObjects &objects, const Face &face, int fontObject, int wideObject) {
    std::string &out = objects.out;
    std::string baseName = "Helvetica";
    std::string file;
    // A copy of the face's wide glyphs, handed to RedrawnFont beside face.wideGlyph. The glyph map
    // below is filled from this copy, not from face.wideGlyph.
    std::vector<quint32> wideGlyphs = face.wideGlyph;  // the glyphs of the second font's codes in the file
    if (face.embedded) {
        // A subset is named for the file it stands in: a tag of six capitals.
        const int n = face.number - 1;
        // Two letters from the face number, high then low in base 26, so number 1 gives "AA" and
        // number 28 (n = 27) gives "BB".
        baseName = std::string("DORV") + char('A' + n / 26 % 26) + char('A' + n % 26) + '+' +
                   pdfName(sfnt::postScriptName(face.raw));
        // The glyphs of the code page's characters the file shows, each
        // with its character; then those of the other characters.
        std::vector<std::pair<unsigned, quint32>> mapped;
        // Bytes below 32 are never mapped, matching /FirstChar 32.
        for (int b = 32; b < 256; ++b)
            if (face.used[size_t(b)]) mapped.emplace_back(codePage()[size_t(b)], face.glyph[size_t(b)]);
        // A face already marked redrawn skips the subset. A subset that comes back empty also
        // falls through to the redrawn outline.
        if (!face.redrawn) {
            std::vector<quint32> shown;
            for (const auto &m : mapped) shown.push_back(m.second);
            shown.insert(shown.end(), face.wideGlyph.begin(), face.wideGlyph.end());
            file = TrueTypeSubset(face.raw, shown, mapped);
        }
        if (file.empty())
            file = RedrawnFont({face.raw, face.ascent, face.descent, face.boldFace, face.italicFace}, mapped,
                               face.wideGlyph, wideGlyphs);
    }
    // An unembedded face gets neither a descriptor nor a file and keeps the Helvetica name. Its
    // ToUnicode map is still made.
    const int descriptor = file.empty() ? 0 : objects.newObject();
    const int fileObject = file.empty() ? 0 : objects.newObject();
    const int byteMap = objects.newObject();

    objects.beginObject(fontObject);
    out.append("<< /Type /Font /Subtype /TrueType /BaseFont /");
    out.append(baseName);
    // There are 224 widths for codes 32..255, with a line break before every code that is a
    // multiple of 16.
    out.append(" /FirstChar 32 /LastChar 255 /Widths [");
    for (int b = 32; b < 256; ++b) {
        if (b > 32) out.push_back(b % 16 == 0 ? '\n' : ' ');
        putNum(out, face.width[size_t(b)]);
    }
    out.append("] /Encoding /WinAnsiEncoding");
    if (descriptor) {
        out.append(" /FontDescriptor ");
        putRef(out, descriptor);
    }
    out.append(" /ToUnicode ");
    putRef(out, byteMap);
    out.append(" >>\n");
    objects.endObject();

    std::vector<std::pair<unsigned, char32_t>> codes;
    for (int b = 32; b < 256; ++b)
        if (face.used[size_t(b)]) codes.emplace_back(b, codePage()[size_t(b)]);
    // One-byte codes, each used byte paired with its code-page character.
    if (!objects.putPackedStream(byteMap, ToUnicodeCMap(1, codes), {})) return false;
    // A face without its own file stops here, with only its first font.
    if (!descriptor) return true;
    putDescriptor(objects, descriptor, face, baseName, file, fileObject);

    // /Length1 gives the font file's length before deflating.
    std::string extra = " /Length1 ";
    putInt(extra, static_cast<long long>(file.size()));
    if (!objects.putPackedStream(fileObject, file, extra)) return false;
    // A zero wideObject means the file shows no character beyond the code page.
    if (!wideObject) return true;

    // The second font: keyed by character id, its codes its ids, each id
    // drawn by the glyph the map of ids to glyphs gives.
    const int cidFont = objects.newObject(), wideDescriptor = objects.newObject(), glyphMap = objects.newObject(),
              wideMap = objects.newObject();
    objects.beginObject(wideObject);
    out.append("<< /Type /Font /Subtype /Type0 /BaseFont /");
    out.append(baseName);
    out.append(" /Encoding /Identity-H /DescendantFonts [");
    putRef(out, cidFont);
    out.append("] /ToUnicode ");
    putRef(out, wideMap);
    out.append(" >>\n");
    objects.endObject();
    objects.beginObject(cidFont);
    out.append("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /");
    out.append(baseName);
    out.append(" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ");
    putRef(out, wideDescriptor);
    out.append(" /CIDToGIDMap ");
    putRef(out, glyphMap);
    // Widths start at id 1, so wideWidth[i] is the width of id i + 1.
    out.append(" /W [1 [");
    for (size_t i = 0; i < face.wideWidth.size(); ++i) {
        if (i > 0) out.push_back(i % 16 == 0 ? '\n' : ' ');
        putNum(out, face.wideWidth[i]);
    }
    out.append("]] >>\n");
    objects.endObject();
    // Same contents and the same file object as the first font's descriptor, so one embedded file
    // serves both fonts.
    putDescriptor(objects, wideDescriptor, face, baseName, file, fileObject);
    std::string glyphs;
    // Id 0 maps to glyph 0, and id i to the i-th entry of wideGlyphs, two bytes each, big-endian
    // as CIDToGIDMap expects.
    sfnt::put16(glyphs, 0);
    for (const quint32 g : wideGlyphs) sfnt::put16(glyphs, g);
    if (!objects.putPackedStream(glyphMap, glyphs, {})) return false;
    std::vector<std::pair<unsigned, std::u32string>> texts;
    // Id i + 1 maps to wideText[i], matching the ids of the widths above.
    for (size_t i = 0; i < face.wideText.size(); ++i) texts.emplace_back(unsigned(i + 1), face.wideText[i]);
    return objects.putPackedStream(wideMap, ToUnicodeCMap(2, texts), {});
}

}  // namespace printer
