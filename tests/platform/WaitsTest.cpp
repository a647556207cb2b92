/*
 * Checks that waits::Waiting marks form a per-thread stack, which waits::Running lists outermost
 * first. Each mark appears while its object lives and goes when the object is destroyed, and a
 * thread sees only the marks it made. The optional lets one mark end while the outer one still
 * lives.
 */
#include "platform/waits/Waits.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

// Marks nest as the loops they name: listed outermost first, each gone as its
// loop returns; a mark made on another thread is that thread's alone.
TEST(Waits, MarksNestOutermostFirstAndEndWithTheirLoops) {
    EXPECT_TRUE(waits::Running().isEmpty());
    {
        const waits::Waiting job(QStringLiteral("a print job"));
        std::optional<waits::Waiting> page;
        page.emplace(QStringLiteral("the printer on page 2 of its job"));
        {
            const waits::Waiting pause(QStringLiteral("the modem's 3-second pause"));
            EXPECT_EQ(waits::Running(), (QStringList{QStringLiteral("a print job"),
                                                     QStringLiteral("the printer on page 2 of its job"),
                                                     QStringLiteral("the modem's 3-second pause")}));
            // A starting value the thread never writes makes the check fail if the lambda did not
            // run.
            QStringList seenAside{QStringLiteral("not read")};
            std::thread aside([&seenAside] {
                const waits::Waiting own(QStringLiteral("work beside the window"));
                seenAside = waits::Running();
            });
            aside.join();
            EXPECT_EQ(seenAside, QStringList{QStringLiteral("work beside the window")});
        }
        EXPECT_EQ(waits::Running().size(), 2);
        page.reset();
        EXPECT_EQ(waits::Running(), QStringList{QStringLiteral("a print job")});
    }
    EXPECT_TRUE(waits::Running().isEmpty());
}

}  // namespace
