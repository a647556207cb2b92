// The main of every test executable: a QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/dialogs/MessageBox.h"
#include "platform/fonts/Fonts.h"
#include "platform/sqlite/Database.h"

int main(int argc, char **argv) {
    // SQLite is set up as the program sets it up, before a test opens a file
    // of its own with it.
    sqlite::SetUp();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    fonts::InstallSubstitutes();
    dialogs::SetProgramTitle(QStringLiteral("Ruq Tavrel & K.I.V."));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
