#pragma once
// Widths of one-line texts in one font, for lists of many lines that need the
// widest of them. Laying a line out as it is drawn costs microseconds; a bound
// on its width costs a table look-up per character: each character's advance
// (a character beyond the first plane measured whole, as the face that has it
// draws it), plus what each pair of neighbours is set wider than their two
// advances (a few fonts space some pairs apart; pairs set closer, ligatures
// included, only make the text narrower), each measured once per font. The widest of many lines is
// then found by measuring only the lines whose bound reaches the widest measured
// so far (Widest).
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Vesk {

// A value for each pair of Latin-1 characters, `unknown` until set. A row
// (the pairs of one first character) is made as it is first used: a font's
// lines use a few dozen of the 256, and a table made whole would take a
// quarter of a megabyte to fill for each font.
template <class T>
class LatinPairTable {
public:
    // Every pair unknown again.
    void reset(T unknown) {
        unknown_ = unknown;
        for (auto &row : rows_) row.reset();
    }
    // The value of the pair `at`: the first character times 256, plus the second.
    T &operator[](size_t at) {
        std::unique_ptr<T[]> &row = rows_[at >> 8];
        if (!row) {
            row = std::make_unique_for_overwrite<T[]>(256);
            std::fill_n(row.get(), 256, unknown_);
        }
        return row[at & 255];
    }

private:
    std::array<std::unique_ptr<T[]>, 256> rows_;
    T unknown_{};
};

class LineWidths {
public:
    // Measures in `font` from now on; what was measured in another font is
    // forgotten.
    void use(const QFont &font);

    // No less than the width of `text` drawn on one line, trailing blanks
    // included; a tab goes on to the next multiple of kDefaultTabStop.
    qreal atLeast(QStringView text);

    // The width of `text` drawn on one line, measured as drawn.
    qreal exact(const QString &text) const { return metrics_->horizontalAdvance(text); }

    // The width of one character, measured as drawn.
    qreal advance(QChar c);

    // The distance between the tab stops of a text layout that sets none.
    static constexpr qreal kDefaultTabStop = 80;

private:
    // What `a` followed by `b` takes beyond their two advances, when more than
    // nothing.
    qreal apart(QChar a, QChar b);

    // The width of one character beyond the first plane (a surrogate pair), or
    // of a surrogate alone, drawn on a line of its own.
    qreal drawnAlone(QStringView character);

    // The step of a Latin-1 character in 64ths of a pixel, rounded up, measured
    // when first met.
    qint32 latinStep(char16_t u) {
        const qint32 step = latinSteps_[u];
        return step >= 0 ? step : measureLatinStep(u);
    }
    qint32 measureLatinStep(char16_t u);

    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    // Room for what a character of a script shaped beyond pairs may add, and
    // for the rounding of a whole line.
    qreal spare_ = 0;
    std::vector<qreal> latin_;
    std::vector<qint32> latinSteps_;
    QHash<char16_t, qreal> others_;
    QHash<char32_t, qreal> drawnAlone_;
    LatinPairTable<float> latinPairs_;
    // One bit for each pair of Latin-1 characters, set once the pair is known
    // to take no more than its two advances: the pairs of most lines, looked
    // up in a table small enough to stay at hand.
    std::vector<quint64> latinPairsClose_;
    QHash<quint32, float> otherPairs_;
};

// True for the characters set one glyph after another, where a character moves
// no more than its neighbour: Latin letters with their punctuation, dashes,
// quotes, currency and letter-like signs. Control characters (the tab among
// them), marks and the scripts that join or reorder their letters are not.
inline bool SetInPairs(char16_t u) {
    return (u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u < 0x300) || (u >= 0x2010 && u < 0x2028) ||
           (u >= 0x2030 && u < 0x20d0) || (u >= 0x2100 && u < 0x2190);
}

// The greatest width among `lines`, no less than `widest`. Each line comes with a
// bound no less than its width; `measure` gives its width. Only the lines whose
// bound is above the greatest width found so far are measured, the greatest
// bounds first. `lines` is reordered.
template <typename Line, typename Measure>
qreal Widest(std::vector<std::pair<qreal, Line>> &lines, qreal widest, Measure &&measure) {
    const auto end = std::remove_if(lines.begin(), lines.end(), [&](const auto &l) { return l.first <= widest; });
    std::sort(lines.begin(), end, [](const auto &a, const auto &b) { return a.first > b.first; });
    for (auto l = lines.begin(); l != end && l->first > widest; ++l) widest = std::max(widest, measure(l->second));
    return widest;
}

}  // namespace Vesk
