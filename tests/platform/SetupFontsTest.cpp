// Every test sees the fonts of the set-up's font packages and no others,
// however it is started (the test command, CTest, or its executable alone), so
// that a test measures and draws text alike on every machine.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

TEST(SetupFonts, EveryFaceATestSeesLiesInAFolderOfTheSetUpsFontPackages) {
    const QString conf = QStringLiteral(DORVANE_SETUP_FONTS_CONF);
    if (!QFile::exists(conf)) GTEST_SKIP() << "the build found no font package on this machine";
    if (QStandardPaths::findExecutable(QStringLiteral("fc-list")).isEmpty()) GTEST_SKIP() << "no fc-list";
    EXPECT_EQ(qEnvironmentVariable("FONTCONFIG_FILE"), conf);

    QFile file(conf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList folders;
    const QRegularExpression dir(QStringLiteral("<dir>([^<]+)</dir>"));
    for (auto m = dir.globalMatch(QString::fromUtf8(file.readAll())); m.hasNext();) folders << m.next().captured(1);
    ASSERT_FALSE(folders.isEmpty());

    // fc-list reads the configuration this process was given, as Qt does.
    QProcess list;
    list.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("file")});
    ASSERT_TRUE(list.waitForFinished(60000));
    const QStringList faces = QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_FALSE(faces.isEmpty());
    for (QString face : faces) {
        face = face.trimmed();
        if (face.endsWith(':')) face.chop(1);
        const QString folder = QFileInfo(face).absolutePath();
        EXPECT_TRUE(folders.contains(folder)) << face.toStdString() << " is not of the set-up's font packages";
    }
}

}  // namespace
