// Drives the program's own saving code for the power-cut and lock-wait runs of
// scripts/power-cut.sh: it makes the saves a user makes (to-do tasks, planner
// blocks, book entries, a text import, alarms ringing into the pop-up and its
// answers), says on its output each one that was
// reported done, and then waits to be cut off; after the cut it reads back what
// the files kept. It also cuts the power itself: an ext4 file system is shut down
// at once, its journal not written, as a power cut leaves it.
//
//   durability-driver reminders <config-home> <count>   adds to-do tasks "Task <n>"
//   durability-driver planner <data-home> <count>       stores planner blocks "Block <n>"
//   durability-driver entry <data-home> <count>         saves book entries "Entry<n>, Ann"
//   durability-driver import <data-home> <rows>         imports rows "Row<n>, Bo" as one text file
//   durability-driver alarm <config-home> <count>       alarms "Alarm <n>" ring into the pop-up, a minute
//                                                       apart; every fifth answers it, OK and a 5-minute
//                                                       snooze in turn
//   durability-driver check-reminders|check-planner|check-book|check-alarm <home>
//   durability-driver hold-lock <config-home> <seconds> holds the settings store's write lock
//   durability-driver lock-wait <config-home>           times a setting's write against that lock
//   durability-driver cut <mount-point>                 the power cut
//
// Each save reported done prints "saved <name>" (an alarm: once the pop-up it
// rang into is kept; an OK prints "answering <name>" for each message it takes
// away as it begins, "answered <name>" once kept); the end of the run prints
// "reported" and then the driver waits until it is killed, its files still open,
// as a running program would. A check prints "kept <name>" for each item it finds
// (an alarm: in the pop-up the next start shows, or stored again by a snooze)
// and a summary line; a message box prints "told: <text>" and is answered.
#include <fcntl.h>
#include <linux/types.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <set>

#include "books/rules/BookFile.h"
#include "books/rules/EntrySave.h"
#include "exchange/rules/DelimitedText.h"
#include "exchange/rules/ImportMapping.h"
#include "exchange/rules/TextImport.h"
#include "planner/rules/AppointStore.h"
#include "planner/rules/AppointTable.h"
#include "platform/datacontrol/DataControl.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/settings/SettingsStore.h"
#include "platform/text/VbText.h"
#include "platform/clock/Clock.h"
#include "reminders/AlarmAlert.h"
#include "reminders/rules/Alarms.h"
#include "reminders/rules/PopUpKeeping.h"
#include "reminders/rules/ReminderLists.h"

#ifndef EXT4_IOC_SHUTDOWN
#define EXT4_IOC_SHUTDOWN _IOR('X', 125, __u32)
#endif
#ifndef EXT4_GOING_FLAGS_NOLOGFLUSH
#define EXT4_GOING_FLAGS_NOLOGFLUSH 0x2
#endif

namespace {

void say(const QString &line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// A message box is answered OK and its text printed: no one sits at the driver.
class PrintedBoxes : public dialogs::Backend {
public:
    int messageBox(const dialogs::BoxRequest &request) override {
        say(QStringLiteral("told: ") + QString(request.text).replace(u'\n', u' ').replace(u'\r', u' '));
        return request.buttons() == dialogs::vbYesNo || request.buttons() == dialogs::vbYesNoCancel ? dialogs::vbYes
                                                                                                  : dialogs::vbOK;
    }
    void modelessBox(const dialogs::BoxRequest &request) override { messageBox(request); }
    QString inputBox(const dialogs::BoxRequest &) override { return {}; }
};

[[noreturn]] void waitForTheCut() {
    say(QStringLiteral("reported"));
    for (;;) ::pause();
}

QString bookPath() {
    return books::BookFilePath(books::YellowBookFile);
}

int addReminders(int count) {
    for (int n = 1; n <= count; ++n) {
        if (reminders::AppendSlot(reminders::TodoFamily(), QStringLiteral("Task %1").arg(n)) == 0) {
            say(QStringLiteral("failed %1: %2").arg(n).arg(settings::LastError()));
            return 1;
        }
        say(QStringLiteral("saved Task %1").arg(n));
    }
    waitForTheCut();
}

int storeBlocks(int count) {
    const paths::SetupResult setup = paths::EnsureDataFolder();
    if (!setup.ok) {
        say(QStringLiteral("failed: ") + setup.message);
        return 1;
    }
    planner::AppointStore store;
    store.useFile(paths::DataFolder() + QStringLiteral("/ruq.mdb"));
    const QDate day(2024, 5, 6);
    for (int n = 1; n <= count; ++n) {
        const planner::AppointStore::Result stored =
            store.add(day, {QStringLiteral("09:00 AM"), QStringLiteral("10:00 AM"), QStringLiteral("Block %1").arg(n)});
        if (stored.outcome != planner::AppointStore::Outcome::Done) {
            say(QStringLiteral("failed %1: %2").arg(n).arg(store.lastError()));
            return 1;
        }
        say(QStringLiteral("saved Block %1").arg(n));
    }
    waitForTheCut();
}

int saveEntries(int count) {
    QDir().mkpath(paths::DataFolder());
    for (int n = 1; n <= count; ++n) {
        books::EntryInput input;
        input[books::Field::LastName] = QStringLiteral("Entry%1").arg(n);
        input[books::Field::FirstName] = QStringLiteral("Ann");
        input[books::Field::HomePhone] = QStringLiteral("555-%1").arg(n, 4, 10, QLatin1Char('0'));
        const books::SaveResult r = books::SaveEntry(input, books::YellowBookFile, std::nullopt, nullptr);
        if (r.status != books::SaveStatus::Saved) {
            say(QStringLiteral("failed %1").arg(n));
            return 1;
        }
        say(QStringLiteral("saved Entry%1").arg(n));
    }
    waitForTheCut();
}

int importRows(int rows) {
    QDir().mkpath(paths::DataFolder());
    QByteArray text = "Last,First,Phone,Memo\r\n";
    const QByteArray memo(300, 'm');
    for (int n = 1; n <= rows; ++n) text += "Row" + QByteArray::number(n) + ",Bo,555-1234," + memo + "\r\n";
    exchange::TextSource source;
    source.text = exchange::ToBookText(text).bytes;
    source.columns = exchange::HeaderColumns(source.text, ",");
    exchange::ImportAnswers answers;
    for (int q = 0; q < exchange::QuestionCount; ++q)
        answers.choice(static_cast<exchange::Question>(q)) = QString::number(source.columns.size());
    answers.FieldLastName = QStringLiteral(" 0");
    answers.FieldFirstName = QStringLiteral(" 1");
    answers.FieldHomePhone = QStringLiteral(" 2");
    answers.FieldMemo = QStringLiteral(" 3");
    say(QStringLiteral("importing"));
    const exchange::ImportResult r = exchange::ImportTextSource(
        source, QStringLiteral(","),
        exchange::ResolveTextAnswers(answers, static_cast<int>(source.columns.size()) - 1), bookPath());
    if (!r.ok()) {
        say(QStringLiteral("failed: ") + r.error);
        return 1;
    }
    for (int n = 1; n <= r.counts.added; ++n) say(QStringLiteral("saved Row%1").arg(n));
    waitForTheCut();
}

// The alarms' day and the first minute they ring in.
const QDateTime kAlarmsFrom(QDate(2026, 12, 14), QTime(10, 0));

int ringAlarms(int count) {
    clk::SetFixed(kAlarmsFrom);
    const QString day = reminders::AlarmDayText(kAlarmsFrom.date());
    for (int n = 1; n <= count; ++n) {
        const QString name = QStringLiteral("Alarm %1").arg(n);
        if (reminders::AppendAlarm(day, reminders::AlarmTimeText(clk::Now().time()), name) == 0) {
            say(QStringLiteral("failed %1: %2").arg(n).arg(settings::LastError()));
            return 1;
        }
        reminders::RunAlarmCheck();
        reminders::AlarmAlert *alert = reminders::AlarmAlert::Existing();
        const QStringList shown = alert ? alert->messageText().split(QStringLiteral("\r\n")) : QStringList();
        // A store that failed at the ring keeps the alarm in it.
        if (shown.value(0) != name || reminders::ReadAlarm(day, reminders::ReadAlarmCount(day)).message == name) {
            say(QStringLiteral("failed %1: it did not ring into a kept pop-up: %2").arg(n).arg(settings::LastError()));
            return 1;
        }
        say(QStringLiteral("saved ") + name);
        if (n % 10 == 5) {
            // OK: its close forgets the pop-up; forgotten here first, to be told
            // that it was kept. From here on its messages may be gone.
            for (const QString &message : shown) say(QStringLiteral("answering ") + message);
            if (!reminders::ForgetPopUp()) {
                say(QStringLiteral("failed OK %1: %2").arg(n).arg(settings::LastError()));
                return 1;
            }
            alert->Command1_Click();
            for (const QString &message : shown) say(QStringLiteral("answered ") + message);
        } else if (n % 10 == 0) {
            alert->Command2_Click();
            if (alert->isVisible()) {
                say(QStringLiteral("failed snooze %1: %2").arg(n).arg(settings::LastError()));
                return 1;
            }
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clk::Advance(60);
    }
    waitForTheCut();
}

// What the next start shows, and the alarms a snooze stored again.
int checkAlarm() {
    reminders::AlarmAlert::ShowLeftAlarms();
    QStringList kept;
    int shown = 0;
    if (reminders::AlarmAlert *alert = reminders::AlarmAlert::Existing()) {
        kept = alert->messageText().split(QStringLiteral("\r\n"));
        shown = int(kept.size());
    }
    const QString day = reminders::AlarmDayText(kAlarmsFrom.date());
    const int count = reminders::ReadAlarmCount(day);
    for (int n = 1; n <= count; ++n) {
        const reminders::DayAlarm alarm = reminders::ReadAlarm(day, n);
        if (!vb::Trim(alarm.time).isEmpty()) kept << alarm.message.split(QStringLiteral("\r\n"));
    }
    for (const QString &message : kept) say(QStringLiteral("kept ") + message);
    say(QStringLiteral("items %1 (shown %2, stored %3)").arg(kept.size()).arg(shown).arg(kept.size() - shown));
    return 0;
}

int checkReminders() {
    const QStringList tasks = reminders::ReadListTexts(reminders::TodoFamily());
    for (const QString &task : tasks) say(QStringLiteral("kept ") + vb::Trim(task));
    say(QStringLiteral("items %1").arg(tasks.size()));
    return 0;
}

int checkPlanner() {
    datacontrol::DataControl data(planner::appoint::Shape());
    data.setDatabaseName(paths::DataFolder() + QStringLiteral("/ruq.mdb"));
    int items = 0;
    const bool read = data.ScanToEnd({planner::appoint::kDesc}, [&](qint64, const QByteArrayView *values) {
        const QString desc = QString::fromUtf8(values[0]);
        if (desc.startsWith(QStringLiteral("Block "))) {
            say(QStringLiteral("kept ") + desc);
            ++items;
        }
    });
    say(read ? QStringLiteral("items %1").arg(items) : QStringLiteral("unreadable: ") + data.lastError());
    return read ? 0 : 1;
}

// The last names of the book's entries, and whether it holds whole records.
int checkBook() {
    const QString path = bookPath();
    auto book = books::BookFile::Open(path, books::BookFile::Mode::Read);
    if (!book) return 1;
    int items = 0;
    book->forEach([&](int, books::RecordView r) {
        if (!r.isLive()) return true;
        say(QStringLiteral("kept ") + r.trimmed(books::Field::LastName));
        ++items;
        return true;
    });
    const qint64 bytes = QFileInfo(path).size();
    say(QStringLiteral("items %1 records %2 bytes %3 left-over %4")
            .arg(items)
            .arg(book->recordCount())
            .arg(bytes)
            .arg(bytes % books::RecordLength));
    return book->readFailed() ? 1 : 0;
}

int holdLock(int seconds) {
    settings::Transact([&] {
        say(QStringLiteral("holding"));
        ::sleep(static_cast<unsigned>(seconds));
        return false;
    });
    return 0;
}

int lockWait() {
    QElapsedTimer clock;
    clock.start();
    const bool stored = settings::Set(QStringLiteral("Dorvane"), QStringLiteral("Settings"), QStringLiteral("Probe"),
                                      QStringLiteral("1"));
    say(QStringLiteral("%1 after %2 s")
            .arg(stored ? QStringLiteral("stored") : QStringLiteral("not stored"))
            .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    return 0;
}

int cut(const QString &mountPoint) {
    const int fd = ::open(QFile::encodeName(mountPoint).constData(), O_RDONLY | O_DIRECTORY);
    __u32 flags = EXT4_GOING_FLAGS_NOLOGFLUSH;
    if (fd < 0 || ::ioctl(fd, EXT4_IOC_SHUTDOWN, &flags) != 0) {
        std::perror("shutdown");
        return 1;
    }
    ::close(fd);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s mode folder [count]\n", argv[0]);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const int count = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 0;
    if (mode == u"cut") return cut(folder);
    // Every file of the program lies under the folder given.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    dialogs::SetBackend(std::make_unique<PrintedBoxes>());
    if (mode == u"reminders") return addReminders(count);
    if (mode == u"planner") return storeBlocks(count);
    if (mode == u"entry") return saveEntries(count);
    if (mode == u"import") return importRows(count);
    if (mode == u"alarm") return ringAlarms(count);
    if (mode == u"check-alarm") return checkAlarm();
    if (mode == u"check-reminders") return checkReminders();
    if (mode == u"check-planner") return checkPlanner();
    if (mode == u"check-book") return checkBook();
    if (mode == u"hold-lock") return holdLock(count);
    if (mode == u"lock-wait") return lockWait();
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
}
