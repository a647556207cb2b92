// What the settings store reports done survives a power cut, and a copy that
// finds another copy holding the store's write lock waits 15 seconds by the
// clock, however slowly the machine runs, and then says why.
#include "platform/settings/SettingsStore.h"
#include "tests/testsupport/KillAtWrite.h"
#include "tests/testsupport/TestSupport.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace settingsdurabilitytest {

const QString kApp = QStringLiteral("Dorvane");
const QString kSection = QStringLiteral("Settings");

bool setKey(const QString &key, const QString &value) { return settings::Set(kApp, kSection, key, value); }

TEST(SettingsStoreDurability, AChangeIsOnTheDiskWhenItIsReportedDone) {
    testsupport::ArmKillAtWrite(0);  // in front of the store before it is opened
    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    const std::vector<std::pair<const char *, std::function<bool()>>> changes = {
        {"the first change, which makes the store", [] { return setKey(QStringLiteral("Tasks\\NumTasks"), QStringLiteral(" 1")); }},
        {"a change", [] { return setKey(QStringLiteral("Tasks\\1"), QStringLiteral("Buy stamps")); }},
        {"a removal", [] { return settings::Remove(kApp, kSection, QStringLiteral("Tasks\\1")); }},
        {"a transaction",
         [] {
             return settings::Transact([] {
                        return setKey(QStringLiteral("Tasks\\NumTasks"), QStringLiteral(" 2")) &&
                               setKey(QStringLiteral("Tasks\\2"), QStringLiteral("Call Bob"));
                    }) == settings::Outcome::Kept;
         }},
    };
    for (const auto &[what, change] : changes) {
        ASSERT_TRUE(change()) << what;
        EXPECT_EQ(testsupport::NotOnDisk(), QStringList()) << what << " was reported done before it was on the disk";
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// Another running copy, holding the store's write lock from the start.
class OtherCopy {
public:
    explicit OtherCopy(const QString &path) {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OtherCopy() { sqlite3_close(db_); }
    void release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    sqlite3 *db_ = nullptr;
};

// A machine so busy that every pause of a millisecond lasts a second; the
// other copy lets go of its lock after `releaseAfter` pauses (never at 0).
class BusyMachine {
public:
    BusyMachine(OtherCopy &other, int releaseAfter) {
        settings::LockWaitCallsInUse() = {[this] { return now_; },
                                          [this, &other, releaseAfter](int) {
                                              now_ += 1000;
                                              if (++pauses_ == releaseAfter) other.release();
                                          }};
    }
    ~BusyMachine() { settings::ResetLockWaitCalls(); }
    qint64 waitedMs() const { return now_ - kStart; }
    int pauses() const { return pauses_; }

private:
    static constexpr qint64 kStart = 1'000'000;
    qint64 now_ = kStart;
    int pauses_ = 0;
};

TEST(SettingsStoreLockWait, AnotherCopysLockIsWaitedForFifteenSecondsByTheClockThenTold) {
    struct Case {
        const char *name;
        int releaseAfter;
        bool stored;
    };
    for (const Case &c : {Case{"let go after 3 seconds", 3, true}, Case{"held on", 0, false}}) {
        SCOPED_TRACE(c.name);
        testsupport::TempHome home;
        testsupport::ScriptedDialogs boxes;
        ASSERT_TRUE(setKey(QStringLiteral("Yellow"), QStringLiteral("/books")));
        OtherCopy other(settings::StorePath());
        BusyMachine machine(other, c.releaseAfter);
        if (!c.stored) boxes.answer(dialogs::vbOK);
        EXPECT_EQ(setKey(QStringLiteral("White"), QStringLiteral("/home")), c.stored);
        if (c.stored) {
            EXPECT_EQ(machine.pauses(), c.releaseAfter);
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(settings::Get(kApp, kSection, QStringLiteral("White")), QStringLiteral("/home"));
            continue;
        }
        EXPECT_GE(machine.waitedMs(), 15000);
        EXPECT_LE(machine.waitedMs(), 16000) << "the wait counted tries, not time";
        ASSERT_EQ(boxes.shown().size(), 1u);
        const QString told = boxes.shown()[0].text;
        EXPECT_TRUE(told.contains(settings::StorePath())) << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String("another running copy of the program has kept it locked for 15 "
                                                "seconds")))
            << told.toStdString();
        // A transaction waits the same, and its caller has the same words to tell.
        EXPECT_EQ(settings::Transact([] { return setKey(QStringLiteral("White"), QStringLiteral("/home")); }),
                  settings::Outcome::NotKept);
        EXPECT_LE(machine.waitedMs(), 32000);
        EXPECT_TRUE(settings::LastError().contains(QLatin1String("another running copy")))
            << settings::LastError().toStdString();
        other.release();
        EXPECT_EQ(settings::Get(kApp, kSection, QStringLiteral("White")), QString());
        EXPECT_EQ(settings::Get(kApp, kSection, QStringLiteral("Yellow")), QStringLiteral("/books"));
    }
}

}  // namespace settingsdurabilitytest
