// The main of every test executable: a QApplication on the offscreen platform.
#include "platform/dialogs/MessageBox.h"
#include "platform/fonts/Fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    fonts::InstallSubstitutes();
    dialogs::SetProgramTitle(QStringLiteral("Ruq Tavrel & K.I.V."));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
