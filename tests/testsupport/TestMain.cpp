// The main of every test executable: a QApplication on the offscreen platform,
// seeing the set-up's fonts alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

#include "platform/dialogs/MessageBox.h"
#include "platform/fonts/Fonts.h"
#include "platform/sqlite/Database.h"

// The sanitizers' settings of the test command, also for a test executable
// started by hand: the tests leave some objects to the end of the process, and
// a fault stops the test with its stack.
extern "C" const char *__asan_default_options() {
    return "detect_leaks=0";
}
extern "C" const char *__ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char **argv) {
    // SQLite is set up as the program sets it up, before a test opens a file
    // of its own with it.
    sqlite::SetUp();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The build lists the fonts of the set-up's packages; without the list (a
    // machine without Debian's packages) the machine's fonts are seen.
    if (QFile::exists(QStringLiteral(DORVANE_SETUP_FONTS_CONF)))
        qputenv("FONTCONFIG_FILE", QByteArrayLiteral(DORVANE_SETUP_FONTS_CONF));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    fonts::InstallSubstitutes();
    dialogs::SetProgramTitle(QStringLiteral("Ruq Tavrel & K.I.V."));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
