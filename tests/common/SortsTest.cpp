/*
 * Checks SORTS::CombSort on a vector of QString over an inclusive index range with a numeric mode,
 * and checks the gap sequence from SORTS::NextGap that drives it. Modes 1 and 2 sort by character
 * code ascending or descending, and modes 5 and 6 do the same on upper-cased keys. Any other mode
 * leaves the entries as they were. A range past either end is refused with false.
 */
#include "common/Sorts.h"
#include "tests/testsupport/TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

using SORTS::CombSort;

namespace {

QStringList sorted(const QStringList &in, int mode) {
    std::vector<QString> v(in.begin(), in.end());
    // Sorts the whole list, indexes 0 to size-1, and expects the call to report success.
    EXPECT_TRUE(CombSort(v, 0, static_cast<int>(v.size()) - 1, mode));
    return QStringList(v.begin(), v.end());
}

}  // namespace

TEST(Sorts, GapSequence) {
    std::vector<int> gaps;
    // Starting at 100, each gap is roughly the last one divided by 1.3 (100 gives 76, 76 gives 58)
    // down to 1.
    for (int gap = 100; gap > 1;) gaps.push_back(gap = SORTS::NextGap(gap));
    EXPECT_EQ(gaps, (std::vector<int>{76, 58, 44, 33, 25, 19, 14, 11, 8, 6, 4, 3, 2, 1}));
    // Counts from 12 to 15 all give 11, so the sequence never uses a gap of 9 or 10.
    for (int items : {12, 13, 14, 15}) {
        SCOPED_TRACE(items);
        EXPECT_EQ(SORTS::NextGap(items), 11);
    }
    // The gap never drops below 1, so the last passes compare neighbours.
    EXPECT_EQ(SORTS::NextGap(1), 1);
    EXPECT_EQ(SORTS::NextGap(2), 1);
}

// By character code, digits sort before capitals and capitals before lower case, so "Zeta"
// precedes "alpha" in mode 1. Modes 5 and 6 compare ignoring case.
TEST(Sorts, ModesCompareByCharacterCode) {
    const QStringList keys = {QStringLiteral("alpha"), QStringLiteral("Zeta"), QStringLiteral("Leeds, Bob"),
                              QStringLiteral("Lee, Ann"), QStringLiteral("Lee"), QStringLiteral("10 Downing")};
    struct Case {
        const char *name;
        int mode;
        QStringList expected;
    } cases[] = {
        {"ascending, upper case before lower", 1,
         {"10 Downing", "Lee", "Lee, Ann", "Leeds, Bob", "Zeta", "alpha"}},
        {"descending", 2, {"alpha", "Zeta", "Leeds, Bob", "Lee, Ann", "Lee", "10 Downing"}},
        {"ascending ignoring case", 5, {"10 Downing", "alpha", "Lee", "Lee, Ann", "Leeds, Bob", "Zeta"}},
        {"descending ignoring case", 6, {"Zeta", "Leeds, Bob", "Lee, Ann", "Lee", "alpha", "10 Downing"}},
        {"mode 0 does nothing", 0, keys},
        {"mode 3 does nothing", 3, keys},
        {"mode 4 does nothing", 4, keys},
        {"mode 9 does nothing", 9, keys},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(keys, c.mode), c.expected);
    }
}

TEST(Sorts, KeysEqualIgnoringCaseKeepTheirText) {
    // The comparison uses upper-cased copies; the entries themselves stay as typed.
    const QStringList out = sorted({QStringLiteral("baker, joan"), QStringLiteral("Adams, Al"),
                                    QStringLiteral("Baker, Joan")},
                                   5);
    // Keys equal when upper-cased may come out in either order, so only their upper-cased form and
    // their presence are checked.
    EXPECT_EQ(out[0], QStringLiteral("Adams, Al"));
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[1].toUpper(), QStringLiteral("BAKER, JOAN"));
    EXPECT_EQ(out[2].toUpper(), QStringLiteral("BAKER, JOAN"));
    EXPECT_TRUE(out.contains(QStringLiteral("baker, joan")));
    EXPECT_TRUE(out.contains(QStringLiteral("Baker, Joan")));
}

TEST(Sorts, RangesAndBounds) {
    std::vector<QString> v = {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("0")};
    // hi is inclusive. A range of one item, or lo above hi, succeeds and changes nothing.
    EXPECT_TRUE(CombSort(v, 1, 1, 5));   // one item
    EXPECT_TRUE(CombSort(v, 2, 1, 5));   // nothing collected
    EXPECT_EQ(v[0], QStringLiteral("c"));
    EXPECT_TRUE(CombSort(v, 0, 2, 5));   // entries above hi are left alone
    EXPECT_EQ(QStringList(v.begin(), v.end()), QStringList({"a", "b", "c", "0"}));
    // An index past the end or below zero returns false before anything is moved.
    EXPECT_FALSE(CombSort(v, 0, 4, 5));  // past the end: refused, nothing touched
    EXPECT_FALSE(CombSort(v, -1, 2, 5));
    EXPECT_EQ(QStringList(v.begin(), v.end()), QStringList({"a", "b", "c", "0"}));
}

TEST(Sorts, MatchesStdSortOnManyKeys) {
    std::vector<QString> v;
    // A fixed linear congruential seed makes the same 2000 keys on every run.
    unsigned seed = 7;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245u + 12345u;
        v.push_back(QString::number(seed % 100000) + (seed & 1 ? QStringLiteral("a") : QStringLiteral("B")));
    }
    auto expected = v;
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return a.toUpper() < b.toUpper(); });
    ASSERT_TRUE(CombSort(v, 0, static_cast<int>(v.size()) - 1, 5));
    // Upper-cased forms are compared because keys equal ignoring case may sit in either order.
    for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i].toUpper(), expected[i].toUpper()) << i;
}
