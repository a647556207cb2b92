// Transactions of the settings store, and a store that can be read but not
// written: all of a transaction's writes are kept or none, nested transactions
// join, and a read-only store is read and written again once it can be.
#include "platform/settings/SettingsStore.h"
#include "tests/testsupport/SmallDisk.h"
#include "tests/testsupport/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString kTxApp = QStringLiteral("Dorvane");
const QString kTxSection = QStringLiteral("Settings");

QString getKey(const QString &key) { return settings::Get(kTxApp, kTxSection, key); }
bool setKey(const QString &key, const QString &value) { return settings::Set(kTxApp, kTxSection, key, value); }

TEST(SettingsTransaction, AllOrNothingWithNestedTransactionsJoiningTheirOuter) {
    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    ASSERT_TRUE(setKey(QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_EQ(settings::Transact([] {
                  setKey(QStringLiteral("A"), QStringLiteral("2"));
                  setKey(QStringLiteral("B"), QStringLiteral("x"));
                  EXPECT_EQ(getKey(QStringLiteral("A")), QStringLiteral("2")) << "a read inside sees the writes before it";
                  return false;
              }),
              settings::Outcome::GivenUp);
    EXPECT_EQ(getKey(QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(getKey(QStringLiteral("B")), QString());

    EXPECT_EQ(settings::Transact([] {
                  setKey(QStringLiteral("A"), QStringLiteral("3"));
                  return settings::Transact([] { return setKey(QStringLiteral("B"), QStringLiteral("y")); }) ==
                         settings::Outcome::Kept;
              }),
              settings::Outcome::Kept);
    EXPECT_EQ(getKey(QStringLiteral("A")), QStringLiteral("3"));
    EXPECT_EQ(getKey(QStringLiteral("B")), QStringLiteral("y"));

    // An outer transaction that gives up drops what its inner one wrote.
    EXPECT_EQ(settings::Transact([] {
                  setKey(QStringLiteral("A"), QStringLiteral("4"));
                  settings::Transact([] { return setKey(QStringLiteral("B"), QStringLiteral("z")); });
                  return false;
              }),
              settings::Outcome::GivenUp);
    EXPECT_EQ(getKey(QStringLiteral("A")), QStringLiteral("3"));
    EXPECT_EQ(getKey(QStringLiteral("B")), QStringLiteral("y"));
    EXPECT_TRUE(boxes.shown().empty());
}

// Run on a small file system of its own by the test below.
TEST(SettingsTransactionChild, FullDisk) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) {
        GTEST_SKIP() << "run on its own file system";
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(mount));
    testsupport::ScriptedDialogs boxes;
    ASSERT_TRUE(setKey(QStringLiteral("Yellow"), QStringLiteral("/books")));
    testsupport::FillDisk(mount);
    // A transaction that runs out of room part-way keeps none of its writes and
    // leaves the telling to its caller.
    EXPECT_EQ(settings::Transact([] {
                  setKey(QStringLiteral("Yellow"), QStringLiteral("/elsewhere"));
                  for (int i = 0; i < 200; ++i) setKey(QStringLiteral("Tasks\\%1").arg(i), QString(4000, u't'));
                  return true;
              }),
              settings::Outcome::NotKept);
    EXPECT_TRUE(settings::LastError().contains(QLatin1String("full"))) << settings::LastError().toStdString();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(getKey(QStringLiteral("Yellow")), QStringLiteral("/books"));
    EXPECT_EQ(getKey(QStringLiteral("Tasks\\0")), QString());

    // A failure outside a transaction is told; told once until a write goes
    // through again, then told anew.
    boxes.answer(dialogs::vbOK);
    EXPECT_FALSE(setKey(QStringLiteral("More"), QString(8000, u'm')));
    EXPECT_FALSE(setKey(QStringLiteral("More"), QString(8000, u'm')));
    EXPECT_EQ(boxes.shown().size(), 1u);
    ASSERT_TRUE(QFile::remove(mount + QStringLiteral("/filler")));
    EXPECT_TRUE(setKey(QStringLiteral("More"), QStringLiteral("m")));
    testsupport::FillDisk(mount);
    boxes.answer(dialogs::vbOK);
    bool stored = true;
    for (int i = 0; i < 200 && stored; ++i) stored = setKey(QStringLiteral("Again\\%1").arg(i), QString(4000, u'a'));
    EXPECT_FALSE(stored);
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST(SettingsTransactionChild, ReadOnlyDisk) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) {
        GTEST_SKIP() << "run on its own file system";
    }
    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(mount));
    ASSERT_TRUE(setKey(QStringLiteral("Yellow"), QStringLiteral("/books")));
    // The store is closed while another is used, and opened anew afterwards.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.root()));
    getKey(QStringLiteral("Yellow"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), mount}),
              0);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(mount));

    boxes.answer(dialogs::vbOK);
    bool ok = false;
    EXPECT_EQ(settings::Get(kTxApp, kTxSection, QStringLiteral("Yellow"), &ok), QStringLiteral("/books"));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(settings::IsReadOnly());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QLatin1String("can be read but not changed"))) << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.contains(QLatin1String("is read-only")));
    EXPECT_EQ(settings::Transact([] { return setKey(QStringLiteral("Yellow"), QStringLiteral("/x")); }),
              settings::Outcome::NotKept);
    EXPECT_TRUE(settings::LastError().contains(QLatin1String("can be read but not changed")));
    EXPECT_FALSE(setKey(QStringLiteral("White"), QStringLiteral("/w")));
    EXPECT_EQ(boxes.shown().size(), 1u) << "the store's state is told once";

    // Once the disk can be written again, so can the store.
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,rw"), mount}),
              0);
    EXPECT_TRUE(setKey(QStringLiteral("White"), QStringLiteral("/w")));
    EXPECT_FALSE(settings::IsReadOnly());
    EXPECT_EQ(getKey(QStringLiteral("White")), QStringLiteral("/w"));
}

TEST(SettingsTransaction, FullAndReadOnlyDisks) {
    for (const char *test : {"SettingsTransactionChild.FullDisk", "SettingsTransactionChild.ReadOnlyDisk"}) {
        const auto run = testsupport::RunOnSmallDisk(QString::fromLatin1(test), 512);
        if (!run.available) {
            GTEST_SKIP() << "this machine allows no private mounts: " << run.output.toStdString();
        }
        EXPECT_TRUE(run.passed(QString::fromLatin1(test))) << run.output.toStdString();
    }
}

}  // namespace
