#include "platform/printer/PrintedAdvances.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QTextOption>
#include <optional>
#include <vector>

#include "platform/printer/PdfSyntax.h"

namespace printer {

using namespace pdf;

double WrittenWidth(const QRawFont &design, quint32 glyph) {
    QPointF advance;
    design.advancesForGlyphIndexes(&glyph, &advance, 1);
    return double(nearest(advance.x() * 1000.0 / design.unitsPerEm() * 100)) / 100;
}

quint32 GlyphOf(const QRawFont &face, char32_t c) {
    const QString text = QString::fromUcs4(&c, 1);
    quint32 glyphs[2] = {0, 0};
    int n = 2;
    if (!face.glyphIndexesForChars(text.constData(), int(text.size()), glyphs, &n) || n != 1) return 0;
    return glyphs[0];
}

bool IsPlaceholder(const QRawFont &raw) {
    // It claims every character, even one that is none.
    return raw.isValid() && raw.supportsCharacter(char32_t(0x10FFFF));
}

QRawFont FaceLaidOutIn(const QFont &font, char32_t c) {
    QTextLayout layout(QString::fromUcs4(&c, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty() || !runs.front().rawFont().isValid() || IsPlaceholder(runs.front().rawFont())) return {};
    return runs.front().rawFont();
}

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

void LayOutShaped(QTextLayout &layout, bool rightToLeft) {
    // The paragraph runs left to right from where the printer put it, as a
    // list shows a line: each run of right-to-left letters within it right
    // to left. A right-to-left line's paragraph runs right to left, each run
    // of left-to-right letters within it left to right, and still starts
    // where the printer put it.
    // The glyphs are asked for a character at a time: shaped once, kept.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

struct PrintedAdvances::Family {
    QFont font;
    // The own face first, then each face Qt lays out a character in that the
    // own face lacks, at their design sizes; beside them as Qt laid them out,
    // by which they are known again.
    std::vector<QRawFont> faces, laidOut;
    // A face without a file is drawn in the viewer's own face at the widths
    // Qt measures.
    std::optional<QFontMetricsF> unfiled;
    QHash<char32_t, PrintedChar> chars;
};

namespace {

QRawFont AtDesignSize(QRawFont raw) {
    raw.setPixelSize(raw.unitsPerEm());
    return raw;
}

}  // namespace

void PrintedAdvances::use(const QFont &font) {
    if (family_ && font == font_) return;
    font_ = font;
    perThousandth_ = font.pixelSize() / 1000.0;
    QFont design(font);
    design.setPixelSize(1000);
    const QString key = design.key();
    static std::vector<std::pair<QString, std::shared_ptr<Family>>> families;
    family_.reset();
    for (const auto &f : families)
        if (f.first == key) family_ = f.second;
    if (!family_) {
        if (families.size() >= 16) families.erase(families.begin());
        auto made = std::make_shared<Family>();
        made->font = font;
        const QRawFont raw = QRawFont::fromFont(font);
        const bool filed = raw.isValid() && raw.unitsPerEm() > 0;
        made->faces.push_back(filed ? AtDesignSize(raw) : QRawFont());
        made->laidOut.push_back(filed ? raw : QRawFont());
        if (!filed) made->unfiled.emplace(design);
        families.emplace_back(key, made);
        family_ = made;
    }
    for (char32_t c = 0; c < 256; ++c) latin_[c] = drawn(c).written * perThousandth_;
}

PrintedChar PrintedAdvances::drawn(char32_t c) {
    QHash<char32_t, PrintedChar> &chars = family_->chars;
    const auto known = chars.constFind(c);
    if (known != chars.constEnd()) return *known;
    return *chars.insert(c, resolve(c));
}

const QRawFont &PrintedAdvances::face(quint16 index) const {
    return family_->faces[index];
}

PrintedChar PrintedAdvances::resolve(char32_t c) {
    Family &f = *family_;
    const QRawFont &own = f.faces.front();
    const int b = byteOf(c);
    if (b >= 0 ? !drawable()[size_t(b)] : printsNothing(c)) return {};
    if (own.isValid()) {
        if (const quint32 glyph = GlyphOf(own, c)) return {glyph, WrittenWidth(own, glyph), 0, false};
    } else if (b >= 0) {
        return {0, double(nearest(f.unfiled->horizontalAdvance(QString::fromUcs4(&c, 1)) * 100)) / 100, 0, false};
    }
    const QRawFont laidOut = FaceLaidOutIn(f.font, c);
    if (laidOut.isValid()) {
        size_t index = 1;
        while (index < f.laidOut.size() && f.laidOut[index] != laidOut) ++index;
        const QRawFont other = index < f.faces.size() ? f.faces[index] : AtDesignSize(laidOut);
        if (const quint32 glyph = GlyphOf(other, c)) {
            if (index == f.faces.size()) {
                f.faces.push_back(other);
                f.laidOut.push_back(laidOut);
            }
            return {glyph, WrittenWidth(other, glyph), quint16(index), false};
        }
    }
    // The own face's box for a missing glyph; a face without a file shows
    // a question mark.
    if (own.isValid()) return {0, WrittenWidth(own, 0), 0, true};
    return {0, double(nearest(f.unfiled->horizontalAdvance(QLatin1Char('?')) * 100)) / 100, 0, true};
}

double PrintedAdvances::shapedWidth(const QTextLine &line, QStringView text, std::vector<Box> *boxes) {
    double width = line.horizontalAdvance();
    // The boxes of a line where some character has no face. Qt also sets in
    // its placeholder the letters of a script whose rules the face that has
    // them lacks: each prints in its own glyph where Qt put its box.
    bool boxed = false;
    for (qsizetype i = 0; i < text.size() && !boxed; ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        boxed = missing(c);
    }
    if (!boxed) return width;
    // Each character's box is the first of its glyphs in the placeholder.
    for (qsizetype i = 0; i < text.size();) {
        const int n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        for (const QGlyphRun &run : line.glyphRuns(int(i), n)) {
            if (!IsPlaceholder(run.rawFont()) || run.glyphIndexes().isEmpty() || run.positions().isEmpty()) continue;
            const char32_t c = n == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
            const QList<QPointF> box = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes().mid(0, 1));
            const Box b{run.positions().front().x(), advance(c) - (box.isEmpty() ? 0.0 : box.front().x())};
            width += b.wider;
            if (boxes) boxes->push_back(b);
            break;
        }
        i += n;
    }
    return width;
}

double PrintedAdvances::shaped(QStringView run, bool rightToLeft) {
    const QString text = run.toString();
    QTextLayout layout(text, font_);
    LayOutShaped(layout, rightToLeft);
    return shapedWidth(layout.lineAt(0), text);
}

double PrintedAdvances::width(QStringView run, bool rightToLeft) {
    if ((rightToLeft && family_->faces.front().isValid()) || NeedsShaping(run)) return shaped(run, rightToLeft);
    double width = 0;
    bool plain = true;
    for (const QChar ch : run) {
        const char16_t c = ch.unicode();
        if (beyondCodePage(c)) {
            plain = false;
            break;
        }
        width += latin_[c];
    }
    if (plain) return width;
    // A letter and the accents typed after it print as the one letter the
    // screen shows, where the face has it.
    const QString composed = run.toString().normalized(QString::NormalizationForm_C);
    width = 0;
    for (qsizetype i = 0; i < composed.size(); ++i) {
        char32_t c = composed[i].unicode();
        if (composed[i].isHighSurrogate() && i + 1 < composed.size() && composed[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(composed[i], composed[i + 1]);
            ++i;
        }
        width += advance(c);
    }
    return width;
}

}  // namespace printer
