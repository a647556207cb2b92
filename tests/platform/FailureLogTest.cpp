// Failures leave a trace in the log: each layer writes its failures to a
// category of its own, off by default and turned on with QT_LOGGING_RULES.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

#include "platform/datacontrol/DataControl.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/DurableFile.h"
#include "platform/launcher/Launcher.h"
#include "platform/printer/Printer.h"
#include "platform/printer/QtPrintBackend.h"
#include "platform/serial/SerialPort.h"
#include "tests/testsupport/LogCapture.h"
#include "tests/testsupport/PlannerDatabase.h"
#include "tests/testsupport/PtyModem.h"
#include "tests/testsupport/RecordingLauncher.h"
#include "tests/testsupport/SmallDisk.h"
#include "tests/testsupport/TestSupport.h"

namespace {

using testsupport::LogCapture;

// A planner file that is missing: the data control's own failure, and the box
// that tells the user of it.
void openMissingFile(const QString &path) {
    // Only Refresh is followed by the log checks; the box it raises over the missing file is
    // answered by whatever the caller queued with ScriptedDialogs::answer, so each call needs one
    // answer queued first.
    datacontrol::DataControl data(testsupport::AppointShape());
    data.setDatabaseName(path);
    data.Refresh();
}

// The same failure is provoked under three sets of rules (none, every dorvane category, only
// dialogs), so each run differs only in what is logged, never in what happens.
TEST(FailureLog, FailuresAreLoggedPerLayerOnlyWhenTurnedOn) {
    testsupport::ScriptedDialogs boxes;
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/gone/ruq.mdb");
    {
        // With no rules every dorvane category keeps its default, which is off, so the failure
        // must leave no line at all.
        LogCapture off{QString()};
        // One box comes up per openMissingFile call, so an answer is queued before each; the three
        // calls account for the three boxes counted at the end.
        boxes.answer(dialogs::vbOK);
        openMissingFile(missing);
        EXPECT_TRUE(off.lines.empty()) << off.all();
    }
    {
        LogCapture on{QStringLiteral("dorvane.*=true")};
        boxes.answer(dialogs::vbOK);
        openMissingFile(missing);
        // Both layers name the missing path: the data control in its own line, and the dialogs
        // layer because the box text carries it.
        EXPECT_TRUE(on.has(QStringLiteral("dorvane.datacontrol"), missing));
        EXPECT_TRUE(on.has(QStringLiteral("dorvane.datacontrol"), QStringLiteral("shown to the user")));
        EXPECT_TRUE(on.has(QStringLiteral("dorvane.dialogs"), missing));
    }
    {
        // Rules apply in order: the wildcard turns every category off and the later line turns
        // dialogs back on.
        LogCapture one{QStringLiteral("dorvane.*=false\ndorvane.dialogs=true")};
        boxes.answer(dialogs::vbOK);
        openMissingFile(missing);
        EXPECT_FALSE(one.has(QStringLiteral("dorvane.datacontrol"), missing));
        EXPECT_TRUE(one.has(QStringLiteral("dorvane.dialogs"), missing));
    }
    // Logging never changes what the user sees: a box is shown on each of the three calls,
    // whatever the rules.
    EXPECT_EQ(boxes.shown().size(), 3u);
}

// A box that does not wait leaves the same trace of what the user was told.
TEST(FailureLog, ABoxThatDoesNotWaitIsLoggedWhenTurnedOn) {
    // Boxes are recorded rather than shown, so the modeless calls below return at once.
    testsupport::ScriptedDialogs boxes;
    const QString told = QStringLiteral("A print job is still printing.");
    {
        LogCapture off{QString()};
        dialogs::MsgBoxModeless(told, dialogs::vbExclamation, QStringLiteral("Print"));
        EXPECT_TRUE(off.lines.empty()) << off.all();
    }
    {
        LogCapture on{QStringLiteral("dorvane.dialogs=true")};
        dialogs::MsgBoxModeless(told, dialogs::vbExclamation, QStringLiteral("Print"));
        EXPECT_TRUE(on.has(QStringLiteral("dorvane.dialogs"), told));
        EXPECT_TRUE(on.has(QStringLiteral("dorvane.dialogs"), QStringLiteral("without waiting")));
    }
    ASSERT_EQ(boxes.shown().size(), 2u);
    // The recorded box keeps whether it waited; a modeless box must be recorded as not waiting.
    EXPECT_FALSE(boxes.shown()[0].waits);
}

// ---------------------------------------------------------------------------
// The devices: the serial port, the printer and the hand-offs to other programs.

// Port 1 is the device `path` for the life of the object.
class MappedPort {
public:
    explicit MappedPort(const QString &path) {
        // The map ignores the number it is given, so any port the code opens while the object
        // lives reaches `path`.
        serial::SetDeviceMap([path](int) { return path; });
    }
    ~MappedPort() { serial::SetDeviceMap({}); }
};

// The program's printer with `backend` for the life of the object, from its
// defaults and back to them.
class PrinterWith {
public:
    // SetBackend hands back the backend it displaced; it is held in previous_ and put back on
    // destruction. Resetting to defaults on both ends keeps one failure path's printer settings
    // from reaching the next.
    explicit PrinterWith(std::unique_ptr<printer::Backend> backend) : previous_(printer::SetBackend(std::move(backend))) {
        printer::Printer().resetToDefaults();
    }
    ~PrinterWith() {
        // The reset runs while the test's backend is still installed, before the previous one
        // returns.
        printer::Printer().resetToDefaults();
        printer::SetBackend(std::move(previous_));
    }

private:
    std::unique_ptr<printer::Backend> previous_;
};

// The PrinterWith lives until EndDoc has returned, so the whole job runs on `backend`.
printer::JobResult printOnePage(std::unique_ptr<printer::Backend> backend) {
    PrinterWith with(std::move(backend));
    printer::Printer().Print(QStringLiteral("one line"));
    return printer::Printer().EndDoc();
}

// The system's backend on a machine where no printer is installed.
class NoPrinterInstalled : public printer::SystemBackend {
public:
    // Empty names and an empty default make the printer take its no-printer path, which the table
    // expects to send the job to a file.
    QStringList printerNames() override { return {}; }
    QString defaultPrinterName() override { return {}; }
};

// One failure path: what provokes it (it returns a text the line names, such as
// the device or the file, or "" when it names none), and the line it leaves.
struct FailurePath {
    const char *name;
    const char *category;
    // The level the line must have: warnings for failures, info for the outcomes that are only
    // reported.
    QtMsgType type;
    const char *text;
    // Returns the text the logged line must contain, or an empty string when only `text` is
    // checked.
    std::function<QString(const QString &folder)> provoke;
};

// Each entry is provoked three times by the test below, each time in a new folder; the EXPECTs
// inside a provocation hold with logging on or off, since the failure itself does not depend on
// the log.
const FailurePath kDevicePaths[] = {
    {"a serial device that is not there", "dorvane.serial", QtWarningMsg, "could not open",
     [](const QString &folder) {
         // The device is named under the run's folder, where nothing by that name exists.
         const QString device = folder + QStringLiteral("/no-such-tty");
         MappedPort mapped(device);
         serial::SerialPort port;
         EXPECT_FALSE(port.Open());
         return device;
     }},
    {"a write to a port that is not open", "dorvane.serial", QtWarningMsg, "Port not open",
     [](const QString &) {
         // The port is never opened, so Output fails; the log line is expected to name it as
         // "COM3".
         serial::SerialPort port;
         port.setCommPort(3);
         EXPECT_FALSE(port.Output(QStringLiteral("ATH0")));
         return QStringLiteral("COM3");
     }},
    {"a port number below 1", "dorvane.serial", QtWarningMsg, "Invalid port number 0",
     [](const QString &) {
         serial::SerialPort port;
         EXPECT_FALSE(port.setCommPort(0));
         return QString();
     }},
    {"a serial device that goes away while open", "dorvane.serial", QtWarningMsg, "lost the open device",
     [](const QString &) {
         // A pseudo-terminal stands in for the modem so the device can be made to disappear while
         // the port holds it open.
         testsupport::PtyModem modem;
         EXPECT_TRUE(modem.ok());
         MappedPort mapped(modem.slavePath());
         serial::SerialPort port;
         EXPECT_TRUE(port.Open());
         QSignalSpy lost(&port, &serial::SerialPort::deviceLost);
         const QString device = modem.slavePath();
         modem.vanish();
         // The signal may already have come during vanish(), so an existing count is accepted
         // before waiting up to ten seconds for it.
         EXPECT_TRUE(lost.count() > 0 || lost.wait(10000));
         return device;
     }},
    {"a print job whose file cannot be made", "dorvane.printer", QtWarningMsg, "the job could not be opened",
     [](const QString &folder) {
         // A plain file stands where the job's folder should be.
         const QString blocker = folder + QStringLiteral("/not a folder");
         // A plain file takes the folder's place, so the job's file below it cannot be created.
         QFile f(blocker);
         EXPECT_TRUE(f.open(QIODevice::WriteOnly));
         f.close();
         const auto result =
             printOnePage(std::make_unique<printer::PdfBackend>(blocker + QStringLiteral("/job.pdf")));
         EXPECT_FALSE(result.sent);
         return blocker;
     }},
    {"a print job that cannot take its file's name", "dorvane.printer", QtWarningMsg,
     "the job could not be finished",
     [](const QString &folder) {
         // A folder takes the name the finished file should take while the job prints.
         const QString taken = folder + QStringLiteral("/taken.pdf");
         files::DiskCalls calls = files::SystemDiskCalls();
         // The folder appears only at the moment of renaming, after the job's file was opened and
         // written, so the failure comes at finishing rather than at opening.
         calls.rename = [taken](const char *from, const char *to, unsigned flags) {
             EXPECT_TRUE(QDir().mkpath(taken + QStringLiteral("/inside")));
             return files::SystemDiskCalls().rename(from, to, flags);
         };
         const auto result =
             printOnePage(std::make_unique<printer::PdfBackend>(taken, printer::PdfBackend::FixedFile, calls));
         EXPECT_FALSE(result.sent);
         return taken;
     }},
    {"a failed print job as the user is told of it", "dorvane.printer", QtWarningMsg, "the job was not printed",
     [](const QString &folder) {
         const QString taken = folder + QStringLiteral("/told.pdf");
         // The folder is there before the job starts; the line checked is the one about the job as
         // the user is told of it.
         EXPECT_TRUE(QDir().mkpath(taken + QStringLiteral("/inside")));
         printOnePage(std::make_unique<printer::PdfBackend>(taken));
         return taken;
     }},
    {"a print job abandoned", "dorvane.printer", QtInfoMsg, "the job is abandoned on page 2",
     [](const QString &folder) {
         PrinterWith with(std::make_unique<printer::PdfBackend>(folder + QStringLiteral("/abandoned.pdf")));
         printer::Printer().Print(QStringLiteral("page one"));
         printer::Printer().NewPage();
         printer::Printer().Print(QStringLiteral("page two"));
         // Abandoning on page two must leave no file and no job sent.
         printer::Printer().KillDoc();
         EXPECT_FALSE(printer::Printer().EndDoc().sent);
         EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/abandoned.pdf")));
         return QString();
     }},
    {"no printer installed: the job goes to a file", "dorvane.printer", QtInfoMsg, "no printer is installed",
     [](const QString &folder) {
         const QByteArray oldHome = qgetenv("HOME");
         // HOME points at the run's folder so the file the job falls back to lands there; HOME is
         // put back before the checks, and the file is removed so each run starts with none.
         qputenv("HOME", QFile::encodeName(folder));
         const auto result = printOnePage(std::make_unique<NoPrinterInstalled>());
         qputenv("HOME", oldHome);
         EXPECT_TRUE(result.sent) << result.error.toStdString();
         EXPECT_TRUE(QFile::remove(result.outputFile));
         return result.outputFile;
     }},
    {"a file a killed writer left, removed", "dorvane.files", QtInfoMsg, "left by a writer whose program was killed",
     [](const QString &folder) {
         const QString left = folder + QStringLiteral("/.notes.txt.dorvane-2147483647-Killed");
         testsupport::WriteFileBytes(left, "partial");
         // Committing a replacement in the same folder is what removes the killed writer's file,
         // as the check after shows.
         files::Replacement file(folder + QStringLiteral("/notes.txt"));
         EXPECT_TRUE(file.open() && file.write("notes") && file.commit());
         EXPECT_FALSE(QFile::exists(left));
         return left;
     }},
    {"a file that is not there", "dorvane.launcher", QtWarningMsg, "could not open",
     [](const QString &folder) {
         // The launcher records desktop calls instead of making them; a missing file is refused
         // before any call is made.
         testsupport::RecordingLauncher recorded;
         const QString file = folder + QStringLiteral("/gone.txt");
         EXPECT_FALSE(launcher::OpenFile(file));
         EXPECT_TRUE(recorded.calls().empty());
         return file;
     }},
    {"a program that is not there", "dorvane.launcher", QtWarningMsg, "could not start the program",
     [](const QString &folder) {
         const QString program = folder + QStringLiteral("/no-mailer");
         EXPECT_FALSE(launcher::StartProgram(program, {QStringLiteral("mailto:a@example.org")}));
         return program;
     }},
    {"an address the desktop refuses", "dorvane.launcher", QtWarningMsg, "The desktop refused it.",
     [](const QString &) {
         testsupport::RecordingLauncher recorded;
         // Every recorded call fails, so the one call made is refused as the desktop's.
         recorded.failAll(true);
         EXPECT_FALSE(launcher::OpenUrl(QUrl(QStringLiteral("https://example.org/a page"))));
         EXPECT_EQ(recorded.calls().size(), 1u);
         // Only the part before the path is returned, so the check does not hang on how the space
         // in the address is written in the line.
         return QStringLiteral("https://example.org/");
     }},
};

// Each path is checked once with every category on, for its level, words and named text, then
// twice with its category off: once with no rules and once with everything on except its own
// category.
TEST(FailureLog, EachDeviceFailureIsLoggedInItsCategoryOnlyWhenTurnedOn) {
    testsupport::TempHome home;
    int run = 0;
    for (const FailurePath &p : kDevicePaths) {
        SCOPED_TRACE(p.name);
        const QString category = QString::fromLatin1(p.category);
        // Each provocation in a folder of its own: a file left by one cannot
        // change the next.
        auto folder = [&] {
            // The counter numbers the folders across all paths, so no two provocations share one.
            const QString f = home.root() + QStringLiteral("/run %1").arg(++run);
            EXPECT_TRUE(QDir().mkpath(f));
            return f;
        };
        {
            LogCapture on{QStringLiteral("dorvane.*=true")};
            const QString names = p.provoke(folder());
            EXPECT_TRUE(on.has(p.type, category, QString::fromLatin1(p.text))) << on.all();
            if (!names.isEmpty()) {
                EXPECT_TRUE(on.has(category, names)) << names.toStdString() << "\n" << on.all();
            }
        }
        // The later rule wins, turning this path's category off while every other dorvane category
        // stays on.
        for (const QString &rules : {QString(), QStringLiteral("dorvane.*=true\n") + category + QStringLiteral("=false")}) {
            SCOPED_TRACE(rules.toStdString());
            LogCapture off{rules};
            p.provoke(folder());
            // An empty text matches any line, so this asks for no line in the category at all.
            EXPECT_FALSE(off.has(category, QString())) << off.all();
        }
    }
}

// Run on a small file system of its own by the test below: a page that cannot
// be written because the disk is full.
TEST(FailureLogChild, PageOnAFullDisk) {
    // The mount is empty unless the run was started by the test at the end, which sets up the
    // small file system.
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) {
        GTEST_SKIP() << "run on its own file system by APageThatCannotBeWrittenIsLogged";
    }
    LogCapture on{QStringLiteral("dorvane.printer=true")};
    PrinterWith with(std::make_unique<printer::PdfBackend>(mount + QStringLiteral("/full.pdf")));
    auto &p = printer::Printer();
    p.Print(QStringLiteral("the first page is written"));
    p.NewPage();
    p.Print(QStringLiteral("the second page starts the file"));
    // The disk is filled only after two pages, so the job's file has been started when space runs
    // out.
    testsupport::FillDisk(mount);
    const QString line = QString(90, u'x');
    // Pages are added until the draw failure is logged, stopping at page 39 so a disk that never
    // fills cannot loop forever.
    for (int page = 3; page < 40 && !on.has(QStringLiteral("dorvane.printer"), QStringLiteral("could not be drawn"));
         ++page) {
        p.NewPage();
        // Each line ends in a different number, page times 100 plus line, so no two lines are the
        // same.
        for (int i = 0; i < 60; ++i) p.Print(line + QString::number(page * 100 + i));
    }
    EXPECT_FALSE(p.EndDoc().sent);
    EXPECT_TRUE(on.has(QtWarningMsg, QStringLiteral("dorvane.printer"), QStringLiteral("could not be drawn"))) << on.all();
    EXPECT_TRUE(on.has(QtWarningMsg, QStringLiteral("dorvane.printer"), QStringLiteral("the job was not printed")))
        << on.all();
}

TEST(FailureLogDisks, APageThatCannotBeWrittenIsLogged) {
    // Runs FailureLogChild.PageOnAFullDisk on a small file system of its own and expects it to
    // pass.
    testsupport::ExpectPassesOnSmallDisk(QStringLiteral("FailureLogChild.PageOnAFullDisk"), 256);
}

}  // namespace
