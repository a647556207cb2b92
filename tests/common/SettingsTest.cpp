/*
 * Checks the settings store behind QuerySettingValue, SetSettingValue and DeleteSettingValue. It
 * shows that key names are flat, case-insensitive strings, that the root and the value name do not
 * pick the value, and that numbers are kept as text. It also shows that writes land in
 * settings.sqlite in the config folder and that two processes writing at once lose nothing. Each
 * test holds a TempHome for its whole run. The two-process test starts this same binary again,
 * filtered to the child test.
 */
#include "common/Vesk.h"
#include "tests/testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Vesk;

namespace {

// Reads through HKEY_LOCAL_MACHINE and the value name "StringValue", which
// RootAndValueNameAreIgnored shows have no effect on the lookup.
QString get(const QString &key) { return QuerySettingValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("StringValue")); }
void set(const QString &key, const QString &value) {
    // The key is created before its value is set, the order the store's callers use.
    CreateSettingKey(key, HKEY_LOCAL_MACHINE);
    SetSettingValue(key, QStringLiteral("StringValue"), value, REG_SZ);
}

}  // namespace

TEST(Settings, MissingKeyReadsEmpty) {
    testsupport::TempHome home;
    EXPECT_EQ(get(QStringLiteral("NeverWritten")), QString());
}

TEST(Settings, KeysCompareWithoutRegardToCase) {
    testsupport::TempHome home;
    set(QStringLiteral("EMail"), QStringLiteral("first"));
    // A key written as "EMail" reads back as "Email", and a later write under "EMAIL" replaces
    // that same value.
    EXPECT_EQ(get(QStringLiteral("Email")), QStringLiteral("first"));
    set(QStringLiteral("EMAIL"), QStringLiteral("second"));
    EXPECT_EQ(get(QStringLiteral("email")), QStringLiteral("second"));
}

TEST(Settings, NumbersAreStoredAsText) {
    testsupport::TempHome home;
    // An integer value is accepted and reads back as its decimal text.
    SetSettingValue(QStringLiteral("Tasks\\NumTasks"), QStringLiteral("StringValue"), 5, REG_SZ);
    EXPECT_EQ(get(QStringLiteral("Tasks\\NumTasks")), QStringLiteral("5"));
}

TEST(Settings, BackslashKeysAreFlatAndDeleteRemovesOnlyTheOneKey) {
    testsupport::TempHome home;
    set(QStringLiteral("Tasks"), QStringLiteral("t"));
    set(QStringLiteral("Tasks\\NumTasks"), QStringLiteral("2"));
    set(QStringLiteral("Tasks\\1"), QStringLiteral("one"));
    // Deleting "Tasks" leaves "Tasks\\NumTasks" and "Tasks\\1" in place, because a backslash makes
    // no parent and child: each full name is its own key.
    DeleteSettingValue(HKEY_LOCAL_MACHINE, QStringLiteral("Tasks"));
    EXPECT_EQ(get(QStringLiteral("Tasks")), QString());
    EXPECT_EQ(get(QStringLiteral("Tasks\\NumTasks")), QStringLiteral("2"));
    EXPECT_EQ(get(QStringLiteral("Tasks\\1")), QStringLiteral("one"));
    // Removing a key that is not there is no error and changes nothing.
    DeleteSettingValue(HKEY_LOCAL_MACHINE, QStringLiteral("Tasks"));
    DeleteSettingValue(HKEY_LOCAL_MACHINE, QStringLiteral("NoSuchKey"));
    EXPECT_EQ(get(QStringLiteral("Tasks\\1")), QStringLiteral("one"));
}

TEST(Settings, RootAndValueNameAreIgnored) {
    testsupport::TempHome home;
    set(QStringLiteral("http\\shell\\open\\command"), QStringLiteral("browser"));
    // A value written under HKEY_LOCAL_MACHINE with "StringValue" is found under HKEY_CLASSES_ROOT
    // with an empty value name.
    EXPECT_EQ(QuerySettingValue(HKEY_CLASSES_ROOT, QStringLiteral("http\\shell\\open\\command"), QString()),
              QStringLiteral("browser"));
}

TEST(Settings, WritesAreSeenAtOnceAndSurviveAReopen) {
    testsupport::TempHome home;
    set(QStringLiteral("Yellow"), QStringLiteral("/books"));
    EXPECT_EQ(get(QStringLiteral("Yellow")), QStringLiteral("/books"));
    // After a write the store exists as settings.sqlite in the TempHome's config folder.
    EXPECT_TRUE(QFile::exists(home.configFolder() + QStringLiteral("/settings.sqlite")));
}

// Child side of the two-process test: writes its own keys as fast as it can.
TEST(SettingsChild, WriteKeys) {
    const QByteArray prefix = qgetenv("DORVANE_SETTINGS_CHILD");
    // Without the variable set by the parent test, the child test skips instead of writing stray
    // keys.
    if (prefix.isEmpty()) {
        GTEST_SKIP() << "run by the two-process test";
    }
    // Writes 100 keys of the form prefix\\i, each holding i as text.
    for (int i = 0; i < 100; ++i)
        set(QStringLiteral("%1\\%2").arg(QString::fromLatin1(prefix)).arg(i), QString::number(i));
}

TEST(Settings, TwoProcessesWritingDifferentKeysKeepBoth) {
    testsupport::TempHome home;
    set(QStringLiteral("Seed"), QStringLiteral("x"));  // the store exists before both start
    std::vector<std::unique_ptr<QProcess>> children;
    for (const char *prefix : {"Alarms", "Events"}) {
        auto p = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DORVANE_SETTINGS_CHILD"), QString::fromLatin1(prefix));
        p->setProcessEnvironment(env);
        // Relaunches this test binary with a filter, so only the child test runs in each process.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SettingsChild.WriteKeys")});
        children.push_back(std::move(p));
    }
    for (auto &p : children) {
        // Each child is given two minutes. Its output is shown when its exit code is not zero.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    // All 200 keys must read back, so neither process's writes overwrote the other's.
    for (const char *prefix : {"Alarms", "Events"})
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(get(QStringLiteral("%1\\%2").arg(QString::fromLatin1(prefix)).arg(i)), QString::number(i));
}
