// The settings store when its file cannot be read or written: the user is told
// once, and a file that is not a settings store is never written.
#include "platform/settings/SettingsStore.h"
#include "tests/testsupport/SmallDisk.h"
#include "tests/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kApp = QStringLiteral("Dorvane");
const QString kSection = QStringLiteral("Settings");

TEST(SettingsStoreFailure, AnUnreadableFileIsToldOnceAndLeftAsItIs) {
    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    QDir().mkpath(home.configFolder());
    // A known non-store file, compared byte for byte at the end to show the store never wrote to
    // it.
    const QByteArray junk = QByteArray("not a settings store ") + QByteArray(4096, 'x');
    {
        QFile f(settings::StorePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    // One OK answer is scripted, for the single dialog this test expects.
    boxes.answer(dialogs::vbOK);
    bool ok = true;
    // A read of the unusable store yields an empty value and clears `ok`.
    EXPECT_EQ(settings::Get(kApp, kSection, QStringLiteral("Yellow"), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(settings::Set(kApp, kSection, QStringLiteral("Yellow"), QStringLiteral("/books")));
    // A further read after the failed write still brings no second dialog; the count of one is
    // checked below.
    EXPECT_EQ(settings::Get(kApp, kSection, QStringLiteral("White")), QString());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(settings::StorePath()));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QLatin1String("default settings")));
    EXPECT_EQ(testsupport::ReadFileBytes(settings::StorePath()), junk);
}

TEST(SettingsStoreFailure, AFolderInTheStoresPlaceIsToldByItsPathAndReason) {
    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    // The store's own path is created as a folder, so the store finds a folder where its file
    // belongs.
    ASSERT_TRUE(QDir().mkpath(settings::StorePath()));
    boxes.answer(dialogs::vbOK);
    bool ok = true;
    EXPECT_EQ(settings::Get(kApp, kSection, QStringLiteral("Yellow"), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(settings::Set(kApp, kSection, QStringLiteral("Yellow"), QStringLiteral("/books")));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const QString told = boxes.shown()[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("The settings store %1 cannot be opened: it is a folder, not a file.")
                                  .arg(settings::StorePath())))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("default settings"))) << told.toStdString();
    // The store neither fills nor removes the folder.
    EXPECT_TRUE(QDir(settings::StorePath()).isEmpty()) << "the folder is left as it is";
}

// Run on a small file system of its own by the test below.
TEST(SettingsStoreChild, FullDisk) {
    // The mount is empty outside the child run, so the test skips when started directly.
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) {
        GTEST_SKIP() << "run on its own file system by AWriteOnAFullDiskIsToldOnce";
    }
    // Puts the store's folder on the small file system.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(mount));
    testsupport::ScriptedDialogs boxes;
    // Stored before the disk is filled, so a value on the disk can be checked at the end.
    ASSERT_TRUE(settings::Set(kApp, kSection, QStringLiteral("Yellow"), QStringLiteral("/books")));
    testsupport::FillDisk(mount);
    boxes.answer(dialogs::vbOK);
    bool stored = true;
    // Writes up to 200 values of 4000 characters each and stops at the first failure; `stored`
    // ending false shows the disk ran out.
    for (int i = 0; i < 200 && stored; ++i)
        stored = settings::Set(kApp, kSection, QStringLiteral("Tasks\\%1").arg(i), QString(4000, u't'));
    EXPECT_FALSE(stored);
    // A second failing write brings no second dialog.
    EXPECT_FALSE(settings::Set(kApp, kSection, QStringLiteral("More"), QString(4000, u'm')));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QLatin1String("cannot be written")))
        << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.contains(QLatin1String("full")));
    // A value stored before the disk filled can still be read.
    EXPECT_EQ(settings::Get(kApp, kSection, QStringLiteral("Yellow")), QStringLiteral("/books"));
}

TEST(SettingsStoreFailure, AWriteOnAFullDiskIsToldOnce) {
    // Runs the named child test in its own process on a small file system sized by the 512
    // argument.
    const auto run = testsupport::RunOnSmallDisk(QStringLiteral("SettingsStoreChild.FullDisk"), 512);
    if (!run.available) {
        GTEST_SKIP() << "this machine allows no private mounts: " << run.output.toStdString();
    }
    EXPECT_TRUE(run.passed(QStringLiteral("SettingsStoreChild.FullDisk"))) << run.output.toStdString();
}

}  // namespace
