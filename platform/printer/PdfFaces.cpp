#include "platform/printer/PdfFaces.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include "platform/printer/FontTables.h"
#include "platform/printer/PdfSyntax.h"

namespace printer {

using namespace pdf;

namespace {

// The next code of the face's second font, showing `glyph` and mapped back to `text`.
unsigned addWideCode(Face &face, quint32 glyph, std::u32string text) {
    face.wideText.push_back(std::move(text));
    face.wideGlyph.push_back(glyph);
    face.wideWidth.push_back(WrittenWidth(face.raw, glyph));
    return static_cast<unsigned>(face.wideText.size());
}

}  // namespace

Face *FaceTable::faceFor(const QFont &font) {
    const QFontMetricsF measured(font);
    return faceOf(QRawFont::fromFont(font), font, measured.ascent() / font.pixelSize(),
                  measured.descent() / font.pixelSize());
}

void FaceTable::findFallbacks(JobFont &made) {
    made.drawnBy.fill(made.face);
    const std::array<char16_t, 256> &chars = codePage();
    for (size_t b = 32; b < 256; ++b) {
        if (!chars[b]) continue;
        made.drawnBy[b] = &drawer(made, made.advances.drawn(chars[b]).face);
        made.mixed |= made.drawnBy[b] != made.face;
    }
}

Face *FaceTable::faceOf(QRawFont raw, const QFont &font, double ascent, double descent) {
    const bool valid = raw.isValid() && raw.unitsPerEm() > 0;
    const QByteArray head = valid ? raw.fontTable("head") : QByteArray();
    // TrueType outlines, told by the version of the table of the glyphs' limits.
    const bool trueType = head.size() >= 54 && sfnt::u32(raw.fontTable("maxp"), 0) == 0x00010000;
    // A TrueType face's file is known by its header, which holds its checksum
    // and dates; another face by its name, and whether Qt slants its outlines
    // for an italic asked of an upright face.
    QByteArray key;
    if (!valid)
        key = QByteArray("\1") + font.family().toUtf8();
    else if (trueType)
        key = raw.familyName().toUtf8() + '\0' + head;
    else
        key = QByteArray("\2") + raw.familyName().toUtf8() + '\0' + raw.styleName().toUtf8() +
              (font.italic() ? "\0i" : "");
    if (Face *known = faceByFile_.value(key)) return known;
    auto face = std::make_unique<Face>();
    face->number = static_cast<int>(faces_.size()) + 1;
    face->ascent = ascent * 1000;
    face->descent = descent * 1000;
    const std::array<char16_t, 256> &chars = codePage();
    if (valid) {
        face->embedded = true;
        face->redrawn = !trueType;
        face->unitsPerEm = raw.unitsPerEm();
        raw.setPixelSize(face->unitsPerEm);
        face->raw = raw;
        if (trueType) {
            const unsigned macStyle = sfnt::u16(head, 44);
            const QByteArray os2 = raw.fontTable("OS/2");
            face->boldFace = (macStyle & 1) || (os2.size() >= 6 && sfnt::u16(os2, 4) >= 600);
            face->italicFace = (macStyle & 2) || sfnt::s16(raw.fontTable("post"), 4) != 0;
        } else {
            // The outlines Qt gives of an upright face asked for italic are
            // already slanted.
            const QString family = raw.familyName(), style = raw.styleName();
            face->boldFace = QFontDatabase::weight(family, style) >= QFont::DemiBold;
            face->italicFace = font.italic() || QFontDatabase::italic(family, style);
        }
        for (int b = 32; b < 256; ++b) {
            const QChar c(chars[size_t(b)]);
            if (c.isNull()) continue;
            const quint32 glyph = GlyphOf(raw, c.unicode());
            face->glyph[size_t(b)] = glyph;
            face->width[size_t(b)] = WrittenWidth(raw, glyph);
        }
    } else {
        // No file to embed: the viewer's own sans serif face, at the widths
        // Qt measures.
        QFont design(font);
        design.setPixelSize(1000);
        const QFontMetricsF metrics(design);
        for (int b = 32; b < 256; ++b)
            if (chars[size_t(b)])
                face->width[size_t(b)] =
                    double(nearest(metrics.horizontalAdvance(QChar(chars[size_t(b)])) * 100)) / 100;
        face->boldFace = font.bold();
        face->italicFace = font.italic();
    }
    Face *made = face.get();
    faces_.push_back(std::move(face));
    faceByFile_.insert(key, made);
    return made;
}

unsigned FaceTable::wideCodeOf(Face &face, char32_t c, quint32 glyph) {
    if (const unsigned *known = face.wideCode.find(c)) return *known;
    const unsigned code = addWideCode(face, glyph, std::u32string(1, c));
    face.wideCode.insert(c, code);
    return code;
}

unsigned FaceTable::glyphCodeOf(Face &face, quint32 glyph, const std::u32string &chars) {
    const auto known = face.glyphCode.constFind(glyph);
    if (known != face.glyphCode.constEnd()) return *known;
    const unsigned code = addWideCode(face, glyph, chars);
    face.glyphCode.insert(glyph, code);
    return code;
}

Face *FaceTable::faceOfRun(const QRawFont &raw, const QFont &font) {
    if (IsPlaceholder(raw)) return nullptr;
    return faceOf(raw, font, raw.ascent() / raw.pixelSize(), raw.descent() / raw.pixelSize());
}

Face &FaceTable::drawer(const JobFont &font, quint16 index) {
    if (index == 0) return *font.face;
    if (font.drawers.size() <= index) font.drawers.resize(index + 1);
    Face *&drawer = font.drawers[index];
    // A face the printer found a character in has a file.
    if (!drawer) drawer = faceOfRun(font.advances.face(index), font.font);
    return *drawer;
}

JobFont &FaceTable::jobFont(size_t index, const std::vector<PrintFont> &fonts) {
    // The job's font table only grows: each font is resolved once, when first drawn.
    while (jobFonts_.size() <= index) {
        const PrintFont &f = fonts[jobFonts_.size()];
        const QFont font = MakePrintFont(f.name, f.size, f.bold, f.italic);
        const QFontMetricsF metrics(font);
        JobFont made;
        made.face = faceFor(font);
        made.pixels = font.pixelSize();
        made.ascent = metrics.ascent();
        made.tabStop = TabStopDistance(metrics);
        made.bold = f.bold;
        made.italic = f.italic;
        made.emboldened = f.bold && !made.face->boldFace;
        made.slanted = f.italic && !made.face->italicFace;
        made.font = font;
        made.advances.use(font);
        made.shaped = std::make_shared<ShapedPieces>();
        findFallbacks(made);
        jobFonts_.push_back(made);
    }
    return jobFonts_[index];
}

}  // namespace printer
