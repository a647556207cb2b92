// Reads of the settings store: a value read again is the one the file holds
// now, whoever wrote it since, under the key as the store compares keys.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/settings/SettingsStore.h"
#include "tests/testsupport/TestSupport.h"

namespace settingsstorereadtest {

const QString kApp = QStringLiteral("Dorvane");
const QString kSection = QStringLiteral("Settings");

// Another running copy: a connection of its own to the same file.
class OtherCopy {
public:
    OtherCopy() {
        sqlite3_open_v2(QFile::encodeName(settings::StorePath()).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db_, 60000);
    }
    ~OtherCopy() { sqlite3_close(db_); }
    bool set(const QString &key, const QString &value) {
        const QByteArray sql =
            QStringLiteral("UPDATE settings SET value='%1' WHERE app='%2' AND section='%3' AND key='%4'")
                .arg(value, kApp, kSection, key)
                .toUtf8();
        return sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK && sqlite3_changes(db_) == 1;
    }

private:
    sqlite3 *db_ = nullptr;
};

QString get(const QString &key) {
    return settings::Get(kApp, kSection, key);
}

TEST(SettingsRead, AValueReadAgainIsTheOneTheFileHoldsNow) {
    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    ASSERT_TRUE(settings::Set(kApp, kSection, QStringLiteral("EventDays"), QStringLiteral("1")));
    EXPECT_EQ(get(QStringLiteral("EventDays")), QStringLiteral("1"));
    EXPECT_EQ(get(QStringLiteral("EventDays")), QStringLiteral("1"));

    // Written by another copy between two reads of this one, several times over.
    OtherCopy other;
    for (const char *value : {"2", "3", "4"}) {
        ASSERT_TRUE(other.set(QStringLiteral("EventDays"), QString::fromLatin1(value)));
        EXPECT_EQ(get(QStringLiteral("EventDays")), QString::fromLatin1(value));
    }
    // Written by this copy, inside and outside a transaction, and a transaction
    // that keeps nothing.
    ASSERT_TRUE(settings::Set(kApp, kSection, QStringLiteral("EventDays"), QStringLiteral("5")));
    EXPECT_EQ(get(QStringLiteral("EventDays")), QStringLiteral("5"));
    EXPECT_EQ(settings::Transact([] { return settings::Set(kApp, kSection, QStringLiteral("EventDays"), "6"); }),
              settings::Outcome::Kept);
    EXPECT_EQ(get(QStringLiteral("EventDays")), QStringLiteral("6"));
    EXPECT_EQ(settings::Transact([] {
                  settings::Set(kApp, kSection, QStringLiteral("EventDays"), QStringLiteral("7"));
                  return false;
              }),
              settings::Outcome::GivenUp);
    EXPECT_EQ(get(QStringLiteral("EventDays")), QStringLiteral("6"));
    ASSERT_TRUE(settings::Remove(kApp, kSection, QStringLiteral("EventDays")));
    EXPECT_EQ(get(QStringLiteral("EventDays")), QString());
    EXPECT_TRUE(boxes.shown().empty());
}

// The store compares keys without regard to the case of ASCII letters only: an
// accented capital and its small letter are two keys.
TEST(SettingsRead, KeysReadAgainCompareAsTheStoreComparesThem) {
    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    ASSERT_TRUE(settings::Set(kApp, kSection, QStringLiteral("Yellow"), QStringLiteral("/books")));
    ASSERT_TRUE(settings::Set(kApp, kSection, QStringLiteral("\u00c4rger"), QStringLiteral("capital")));
    ASSERT_TRUE(settings::Set(kApp, kSection, QStringLiteral("\u00e4rger"), QStringLiteral("small")));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(get(QStringLiteral("YELLOW")), QStringLiteral("/books"));
        EXPECT_EQ(settings::Get(QStringLiteral("DORVANE"), QStringLiteral("settings"), QStringLiteral("yellow")),
                  QStringLiteral("/books"));
        EXPECT_EQ(get(QStringLiteral("\u00c4rger")), QStringLiteral("capital"));
        EXPECT_EQ(get(QStringLiteral("\u00e4rger")), QStringLiteral("small"));
        EXPECT_EQ(get(QStringLiteral("\u00c4RGER")), QStringLiteral("capital"));
        // The parts of a key stay apart: no other split of the same letters finds it.
        EXPECT_EQ(settings::Get(kApp, QStringLiteral("SettingsY"), QStringLiteral("ellow")), QString());
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// The window's read of a setting takes no lock that another thread's SQLite
// work may hold: a check beside the program, at a low priority, can be kept off
// its processor for seconds while it holds one on a busy machine. The lock
// around every SQLite allocation is held here the whole time; a read that
// waited for it would be answered only once it is let go.
TEST(SettingsRead, AReadTakesNoLockAnotherThreadsSqliteWorkHolds) {
    ASSERT_TRUE(settings::Set(kApp, kSection, QStringLiteral("Probe"), QStringLiteral("kept")));
    std::atomic<bool> read{false};
    bool heldToTheEnd = true;
    std::promise<void> taken;
    std::thread holder([&] {
        sqlite3_mutex *allocations = sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_MEM);
        sqlite3_mutex_enter(allocations);
        taken.set_value();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kHangMs);
        while (!read && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        heldToTheEnd = read;
        sqlite3_mutex_leave(allocations);
    });
    taken.get_future().wait();
    // A key not read before, and a statement of its own, so that the read goes
    // to the file.
    const QString value = get(QStringLiteral("Probe"));
    const QString other = get(QStringLiteral("NeverStored"));
    read = true;
    holder.join();
    EXPECT_TRUE(heldToTheEnd);
    EXPECT_EQ(value, QStringLiteral("kept"));
    EXPECT_EQ(other, QString());
}

}  // namespace settingsstorereadtest
