#include "common/LineWidths.h"

#include <cmath>

namespace Vesk {

void LineWidths::use(const QFont &font) {
    if (metrics_ && font == font_) return;
    font_ = font;
    metrics_.emplace(font);
    // A tenth of the font's height is ample for what a line's rounding adds,
    // and for what a character the pairs do not cover may take beyond its
    // advance.
    spare_ = metrics_->height() / 10;
    latin_.assign(256, -1);
    latinSteps_.assign(256, -1);
    others_.clear();
    drawnAlone_.clear();
    latinPairs_.reset(-1);
    latinPairsClose_.assign(256 * 256 / 64, 0);
    otherPairs_.clear();
}

qreal LineWidths::advance(QChar c) {
    const char16_t u = c.unicode();
    if (u < 256) {
        qreal &a = latin_[u];
        if (a < 0) a = metrics_->horizontalAdvance(c);
        return a;
    }
    const auto known = others_.constFind(u);
    if (known != others_.constEnd()) return *known;
    const qreal a = metrics_->horizontalAdvance(c);
    others_.insert(u, a);
    return a;
}

qreal LineWidths::drawnAlone(QStringView character) {
    const char32_t key =
        character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : char32_t(character[0].unicode());
    const auto known = drawnAlone_.constFind(key);
    if (known != drawnAlone_.constEnd()) return *known;
    return *drawnAlone_.insert(key, metrics_->horizontalAdvance(character.toString()));
}

qreal LineWidths::apart(QChar a, QChar b) {
    const char16_t x = a.unicode(), y = b.unicode();
    const auto measure = [&] {
        QString pair(2, Qt::Uninitialized);
        pair[0] = a;
        pair[1] = b;
        return float(std::max<qreal>(0, metrics_->horizontalAdvance(pair) - advance(a) - advance(b)));
    };
    if (x < 256 && y < 256) {
        const size_t at = size_t(x) * 256 + y;
        float &known = latinPairs_[at];
        if (known < 0) {
            known = measure();
            if (known == 0) latinPairsClose_[at / 64] |= quint64{1} << (at % 64);
        }
        return known;
    }
    const quint32 key = quint32(x) << 16 | y;
    const auto known = otherPairs_.constFind(key);
    if (known != otherPairs_.constEnd()) return *known;
    return *otherPairs_.insert(key, measure());
}

qint32 LineWidths::measureLatinStep(char16_t u) {
    return latinSteps_[u] = qint32(std::ceil(advance(QChar(u)) * 64));
}

qreal LineWidths::atLeast(QStringView text) {
    // The Latin-1 characters are summed in 64ths of a pixel, each step rounded
    // up; the rest, and the tab stops, in pixels.
    qreal x = 0;
    qint64 steps = 0;
    // The character before, when it is one set in pairs.
    char16_t before = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u < 256 && (u >= 0xa0 || (u >= 0x20 && u < 0x7f))) {
            steps += latinStep(u);
            if (before) {
                const size_t at = size_t(before) * 256 + u;
                if (before >= 256 || !(latinPairsClose_[at / 64] >> (at % 64) & 1))
                    steps += qint64(std::ceil(apart(QChar(before), c) * 64));
            }
            before = u;
            continue;
        }
        if (u == u'\t') {
            x += qreal(steps) / 64;
            steps = 0;
            x = (std::floor((x + spare_) / kDefaultTabStop) + 1) * kDefaultTabStop;
            before = 0;
            continue;
        }
        if (c.isSurrogate()) {
            // A character beyond the first plane is drawn whole, often by
            // another face than the font's own; half of one is drawn as a
            // character of its own.
            const bool whole = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            x += drawnAlone(text.mid(i, whole ? 2 : 1)) + spare_;
            if (whole) ++i;
            before = 0;
            continue;
        }
        x += advance(c);
        if (SetInPairs(u)) {
            if (before) x += apart(QChar(before), c);
            before = u;
        } else {
            x += spare_;
            before = 0;
        }
    }
    return x + qreal(steps) / 64 + spare_;
}

}  // namespace Vesk
