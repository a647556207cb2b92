// The pages' contents deflated beside the printer: each comes back whole, in
// the order it was handed over, whoever deflated it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/printer/PageDeflater.h"

namespace pagedeflatertest {

// Inflates the zlib stream into a buffer of the expected size; a failure, including output longer
// than `size`, yields a marker that no page's content can equal, since every content starts with
// "BT". A shorter result is trimmed to the length uncompress reports.
std::string Inflated(const std::string &packed, size_t size) {
    std::string out(size, '\0');
    uLongf length = static_cast<uLongf>(size);
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK)
        return "(not deflated)";
    out.resize(length);
    return out;
}

// Forty nearly identical lines deflate to well under half their size, and the page number in each
// keeps one page's content from matching another's, so a swapped or misplaced page fails the
// comparison.
std::string Content(int page) {
    std::string c;
    for (int line = 0; line < 40; ++line)
        c += "BT 72 " + std::to_string(700 - 12 * line) + " Td (page " + std::to_string(page) + ") Tj ET\n";
    return c;
}

}  // namespace pagedeflatertest

using namespace pagedeflatertest;

// Whether threads of its own deflate (processors stand idle) or the printer's
// thread does it all (every processor is busy), the contents come back the
// same.
TEST(PageDeflater, ContentsComeBackDeflatedInTheirOrder) {
    // Three full batches plus five pages left over, so the last partial batch comes out only
    // through the final take.
    constexpr int kPages = 3 * int(printer::PageDeflater::kBatch) + 5;
    const struct {
        int idle;
        size_t threads;
    } machines[] = {{8, printer::PageDeflater::kThreads}, {1, printer::PageDeflater::kThreads}, {0, 0}, {-3, 0}};
    for (const auto machine : machines)
        for (const size_t behind : {size_t(0), size_t(20)}) {
            SCOPED_TRACE(testing::Message() << machine.idle << " idle, " << behind << " behind");
            printer::PageDeflater deflater([&machine] { return machine.idle; });
            std::vector<std::string> taken;
            bool gaveUp = false;
            for (int page = 0; page < kPages; ++page) {
                deflater.add(Content(page));
                // With `behind` 0 every page added must already be taken; with 20, up to twenty
                // may wait.
                ASSERT_TRUE(deflater.take(behind, taken, {}, gaveUp));
                EXPECT_LE(size_t(page + 1) - taken.size(), behind) << "no more than `behind` are left";
                if (!machine.threads) {
                    EXPECT_LT(size_t(page + 1) - taken.size(), printer::PageDeflater::kBatch)
                        << "the printer's thread deflates each batch handed over";
                }
            }
            // Taking with nothing allowed behind drains every page still outstanding.
            ASSERT_TRUE(deflater.take(0, taken, {}, gaveUp));
            EXPECT_FALSE(gaveUp);
            ASSERT_EQ(taken.size(), size_t(kPages));
            for (int page = 0; page < kPages; ++page) {
                EXPECT_LT(taken[size_t(page)].size(), Content(page).size() / 2);
                EXPECT_EQ(Inflated(taken[size_t(page)], Content(page).size()), Content(page)) << "page " << page;
            }
            EXPECT_EQ(deflater.threads(), machine.threads);
        }
}
