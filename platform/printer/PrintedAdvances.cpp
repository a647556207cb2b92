#include "platform/printer/PrintedAdvances.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextOption>
#include <mutex>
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
    std::mutex lock;
    QFont font;
    QRawFont own;  // at its design size; invalid when the face has no file
    // A face without a file is drawn in the viewer's own face at the widths
    // Qt measures.
    std::optional<QFontMetricsF> unfiled;
    QHash<char32_t, Char> chars;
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
    static std::mutex lock;
    static std::vector<std::pair<QString, std::shared_ptr<Family>>> families;
    {
        const std::lock_guard<std::mutex> held(lock);
        family_.reset();
        for (const auto &f : families)
            if (f.first == key) family_ = f.second;
        if (!family_) {
            if (families.size() >= 16) families.erase(families.begin());
            auto made = std::make_shared<Family>();
            made->font = font;
            const QRawFont raw = QRawFont::fromFont(font);
            if (raw.isValid() && raw.unitsPerEm() > 0)
                made->own = AtDesignSize(raw);
            else
                made->unfiled.emplace(design);
            families.emplace_back(key, made);
            family_ = made;
        }
    }
    others_.clear();
    const std::lock_guard<std::mutex> held(family_->lock);
    for (char32_t c = 0; c < 256; ++c) {
        const auto known = family_->chars.constFind(c);
        const Char ch = known != family_->chars.constEnd() ? *known : *family_->chars.insert(c, resolve(c));
        latin_[c] = ch.written * perThousandth_;
    }
}

PrintedAdvances::Char PrintedAdvances::resolve(char32_t c) const {
    const Family &f = *family_;
    const int b = byteOf(c);
    if (b >= 0 ? !drawable()[size_t(b)] : printsNothing(c)) return {};
    if (f.own.isValid()) {
        if (const quint32 glyph = GlyphOf(f.own, c)) return {WrittenWidth(f.own, glyph), false};
    } else if (b >= 0) {
        return {double(nearest(f.unfiled->horizontalAdvance(QString::fromUcs4(&c, 1)) * 100)) / 100, false};
    }
    const QRawFont laidOut = FaceLaidOutIn(f.font, c);
    if (laidOut.isValid()) {
        const QRawFont other = AtDesignSize(laidOut);
        if (const quint32 glyph = GlyphOf(other, c)) return {WrittenWidth(other, glyph), false};
    }
    // The own face's box for a missing glyph; a face without a file shows
    // a question mark.
    if (f.own.isValid()) return {WrittenWidth(f.own, 0), true};
    return {double(nearest(f.unfiled->horizontalAdvance(QLatin1Char('?')) * 100)) / 100, true};
}

double PrintedAdvances::other(char32_t c) {
    const auto known = others_.constFind(c);
    if (known != others_.constEnd()) return *known;
    Char ch;
    {
        const std::lock_guard<std::mutex> held(family_->lock);
        const auto kept = family_->chars.constFind(c);
        ch = kept != family_->chars.constEnd() ? *kept : *family_->chars.insert(c, resolve(c));
    }
    return *others_.insert(c, ch.written * perThousandth_);
}

bool PrintedAdvances::missing(char32_t c) {
    advance(c);
    const std::lock_guard<std::mutex> held(family_->lock);
    return family_->chars.value(c).missing;
}

double PrintedAdvances::shaped(QStringView run, bool rightToLeft) {
    const QString text = run.toString();
    QTextLayout layout(text, font_);
    LayOutShaped(layout, rightToLeft);
    const QTextLine line = layout.lineAt(0);
    double width = line.horizontalAdvance();
    bool boxed = false;
    for (qsizetype i = 0; i < run.size() && !boxed; ++i) {
        char32_t c = run[i].unicode();
        if (run[i].isHighSurrogate() && i + 1 < run.size() && run[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(run[i], run[i + 1]);
            ++i;
        }
        boxed = missing(c);
    }
    if (boxed)
        ForEachBox(line, text, [&](qsizetype at, int length, double, double box) {
            const char32_t c = length == 2 ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
            width += advance(c) - box;
        });
    return width;
}

double PrintedAdvances::width(QStringView run, bool rightToLeft) {
    if ((rightToLeft && family_->own.isValid()) || NeedsShaping(run)) return shaped(run, rightToLeft);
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
