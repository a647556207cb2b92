// The reminder lists when the program is killed in the middle of a change, when
// two running copies change them at once, and when the settings store can be
// read but not written (a read-only disk, a full disk).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <iostream>

#include "platform/clock/Clock.h"
#include "reminders/Alarm.h"
#include "reminders/AlarmAlert.h"
#include "reminders/Form10.h"
#include "reminders/Form3.h"
#include "reminders/Form7.h"
#include "reminders/Monthly.h"
#include "reminders/rules/AlarmCheck.h"
#include "reminders/rules/Alarms.h"
#include "reminders/rules/ReminderLists.h"
#include "reminders/rules/WeeklyTasks.h"
#include "tests/reminders/ReminderHarness.h"
#include "tests/testsupport/KillAtWrite.h"
#include "tests/testsupport/SmallDisk.h"

using namespace Vesk;
using namespace reminders;
using reminders_test::ReminderHome;
using reminders_test::Settings;

namespace {

// ---- The lists and the changes tried on them ------------------------------

const QString kAlarmDay = QStringLiteral("12152026");
const QString kWeekday = QStringLiteral("Monday");

// One list of each kind, its keys' common beginning, and what an item of it is.
struct ListKind {
    const char *name;
    const char *prefix;
};
const ListKind kKinds[] = {{"todo", "Tasks\\"},
                           {"yearly", "Events\\"},
                           {"monthly", "Monthly\\"},
                           {"weekly", "Weekly\\"},
                           {"alarm", "Alarms\\"}};

SlotFamily familyOf(const QString &kind) {
    if (kind == QLatin1String("yearly")) return YearlyFamily(QStringLiteral("May"), QStringLiteral("05"));
    if (kind == QLatin1String("monthly")) return MonthlyFamily(QStringLiteral("9"));
    if (kind == QLatin1String("weekly")) return WeeklyFamily(kWeekday);
    if (kind == QLatin1String("alarm")) return AlarmFamily(kAlarmDay);
    return TodoFamily();
}

// Minutes after midnight as a stored time.
QString timeAt(int minutes) {
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Adds item `text`, timed at `minutes` where the list has times, as its window does.
bool addItem(const QString &kind, const QString &text, int minutes) {
    if (kind == QLatin1String("weekly")) return SetWeeklyTask(kWeekday, timeAt(minutes), text) != 0;
    if (kind == QLatin1String("alarm")) return AppendAlarm(kAlarmDay, timeAt(minutes), text) != 0;
    return AppendSlot(familyOf(kind), text) != 0;
}

// Removes the item its window finds for `text` (at `minutes` where the list has times).
bool removeItem(const QString &kind, const QString &text, int minutes) {
    if (kind == QLatin1String("weekly")) return RemoveWeeklyTask(kWeekday, FindWeeklyTask(kWeekday, timeAt(minutes)));
    if (kind == QLatin1String("alarm")) return RemoveAlarm(kAlarmDay, FindAlarm(kAlarmDay, timeAt(minutes)));
    const SlotFamily f = familyOf(kind);
    return RemoveSlot(f, FindListText(f, text));
}

// Twelve items, "item 1" at 08:01 to "item 12" at 08:12.
void fillList(const QString &kind) {
    for (int i = 1; i <= 12; ++i) addItem(kind, QStringLiteral("item %1").arg(i), 8 * 60 + i);
}

// A change named "<kind> <what>": a removal takes item 4 out of the middle, an
// add appends one at 23:59, a change gives item 4 a new text, and the alarm
// check fires alarm 4 in its minute and takes it out.
bool runChange(const QString &change) {
    const QString kind = change.section(u' ', 0, 0);
    const QString what = change.section(u' ', 1, 1);
    if (what == QLatin1String("remove")) return removeItem(kind, QStringLiteral("item 4"), 8 * 60 + 4);
    if (what == QLatin1String("change") && kind == QLatin1String("weekly"))
        return SetWeeklyTask(kWeekday, timeAt(8 * 60 + 4), QStringLiteral("changed")) == 4;
    if (what == QLatin1String("change"))
        return SetAlarm(kAlarmDay, timeAt(8 * 60 + 4), QStringLiteral("changed")) == ListChange::Done;
    if (what == QLatin1String("fire")) {
        reminders_test::RecordedSounds sounds;
        testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(8, 4, 30)));
        QStringList rang;
        AlarmCheck([&](const QString &m) { rang << m; }).Tick();
        return rang == QStringList{QStringLiteral("item 4")};
    }
    return addItem(kind, QStringLiteral("new item"), 23 * 60 + 59);
}

QString prefixOf(const QString &change) {
    const QString kind = change.section(u' ', 0, 0);
    for (const ListKind &k : kKinds)
        if (kind == QLatin1String(k.name)) return QString::fromLatin1(k.prefix);
    return QString();
}

QProcess *startChild(const QString &test, const QMap<QString, QString> &vars, QObject *owner) {
    auto *p = new QProcess(owner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = vars.begin(); it != vars.end(); ++it) env.insert(it.key(), it.value());
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    return p;
}

// ---- Kills ----------------------------------------------------------------

// Child side of the kill test: one change, killed at the write the parent names.
TEST(ReminderKillChild, Change) {
    const QString change = qEnvironmentVariable("DORVANE_REMINDER_CHANGE");
    if (change.isEmpty()) {
        GTEST_SKIP() << "run by the kill test";
    }
    testsupport::ScriptedDialogs boxes;
    testsupport::ArmKillAtWrite(0);  // in front of the store before it is opened
    ReadCount(familyOf(change.section(u' ', 0, 0)).countKey);
    testsupport::ArmKillAtWrite(qEnvironmentVariableIntValue("DORVANE_KILL_AT"));
    EXPECT_TRUE(runChange(change));
}

struct KillTally {
    int tried = 0;
    int intact = 0;
};

// Kills the change at its first write, then its second, and so on until it runs
// to its end; after each kill the list must be exactly as before or as after.
KillTally killAtEveryWrite(const QString &change) {
    const QString prefix = prefixOf(change);
    Settings before, after;
    {
        ReminderHome h;
        fillList(change.section(u' ', 0, 0));
        before = h.stored(prefix);
        EXPECT_TRUE(runChange(change));
        after = h.stored(prefix);
    }
    EXPECT_NE(before, after);
    KillTally tally;
    for (int k = 1; k < 2000; ++k) {
        ReminderHome h;
        fillList(change.section(u' ', 0, 0));
        QObject owner;
        QProcess *child = startChild(QStringLiteral("ReminderKillChild.Change"),
                                     {{QStringLiteral("DORVANE_REMINDER_CHANGE"), change},
                                      {QStringLiteral("DORVANE_KILL_AT"), QString::number(k)}},
                                     &owner);
        if (!child->waitForFinished(120000)) {
            ADD_FAILURE() << change.toStdString() << ": the child did not finish";
            child->kill();
            child->waitForFinished();
            break;
        }
        if (child->exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
            EXPECT_EQ(h.stored(prefix), after) << change.toStdString() << " run to its end";
            break;
        }
        ++tally.tried;
        const Settings now = h.stored(prefix);
        if (now == before || now == after)
            ++tally.intact;
        else {
            ADD_FAILURE() << change.toStdString() << " killed at write " << k << " left " << now.size()
                          << " keys, neither the list before nor the list after";
        }
    }
    std::cout << change.toStdString() << ": lists intact after " << tally.intact << " of " << tally.tried << " kills\n";
    return tally;
}

TEST(ReminderKills, AListIsAsBeforeOrAsAfterAChangeKilledAtAnyWrite) {
    QStringList changes;
    for (const ListKind &kind : kKinds)
        for (const char *what : {"remove", "add"})
            changes << QString::fromLatin1(kind.name) + u' ' + QString::fromLatin1(what);
    changes << QStringLiteral("weekly change") << QStringLiteral("alarm change") << QStringLiteral("alarm fire");
    for (const QString &change : changes) {
        const KillTally tally = killAtEveryWrite(change);
        EXPECT_GT(tally.tried, 0) << change.toStdString();
        EXPECT_EQ(tally.intact, tally.tried) << change.toStdString();
    }
}

// ---- Two running copies ---------------------------------------------------

// Child side: 200 adds to one list, each text naming the copy.
TEST(ReminderCopiesChild, Add) {
    const QString kind = qEnvironmentVariable("DORVANE_REMINDER_ADDS");
    if (kind.isEmpty()) {
        GTEST_SKIP() << "run by the two-copy test";
    }
    testsupport::ScriptedDialogs boxes;
    const QString who = qEnvironmentVariable("DORVANE_REMINDER_WHO");
    const int firstMinute = who == QLatin1String("a") ? 0 : 200;
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(addItem(kind, QStringLiteral("%1 %2").arg(who).arg(i), firstMinute + i)) << i;
}

QStringList storedTexts(const QString &kind) {
    if (kind != QLatin1String("weekly") && kind != QLatin1String("alarm")) return ReadListTexts(familyOf(kind));
    QStringList out;
    const SlotFamily f = familyOf(kind);
    const int count = ReadCount(f.countKey);
    for (int n = 1; n <= count; ++n)
        if (!ReadReminderSetting(f.timeKey(n)).trimmed().isEmpty()) out << ReadReminderSetting(f.textKey(n));
    return out;
}

TEST(ReminderCopies, TwoCopiesAddingToEveryKindOfListAtOnceKeepEveryItem) {
    for (const ListKind &kind : kKinds) {
        const QString name = QString::fromLatin1(kind.name);
        ReminderHome h;
        fillList(name);  // the store and the list exist before both start
        QObject owner;
        std::vector<QProcess *> copies;
        for (const char *who : {"a", "b"})
            copies.push_back(startChild(QStringLiteral("ReminderCopiesChild.Add"),
                                        {{QStringLiteral("DORVANE_REMINDER_ADDS"), name},
                                         {QStringLiteral("DORVANE_REMINDER_WHO"), QString::fromLatin1(who)}},
                                        &owner));
        for (QProcess *p : copies) {
            ASSERT_TRUE(p->waitForFinished(300000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        }
        const QStringList stored = storedTexts(name);
        int kept = 0;
        for (const char *who : {"a", "b"})
            for (int i = 0; i < 200; ++i)
                kept += stored.count(QStringLiteral("%1 %2").arg(QString::fromLatin1(who)).arg(i)) == 1;
        std::cout << kind.name << ": two copies x 200 adds kept " << kept << " of 400\n";
        EXPECT_EQ(kept, 400) << kind.name;
        EXPECT_EQ(stored.size(), 412) << kind.name;
    }
}

// Child side: one tick of the alarm check in the minute of the due alarms.
TEST(ReminderCopiesChild, Tick) {
    if (qEnvironmentVariable("DORVANE_REMINDER_TICK").isEmpty()) {
        GTEST_SKIP() << "run by the two-copy test";
    }
    testsupport::ScriptedDialogs boxes;
    reminders_test::RecordedSounds sounds;
    testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(14, 30, 10)));
    AlarmCheck check([](const QString &m) { std::cout << "rang <" << m.toStdString() << ">\n"; });
    check.Tick();
}

TEST(ReminderCopies, TwoCopiesTickingAtOnceRingEachDueAlarmOnceAndKeepTheOthers) {
    ReminderHome h;
    // Due and later alarms taking turns, so every removal moves later ones.
    for (int i = 0; i < 40; ++i) {
        AppendAlarm(kAlarmDay, QStringLiteral("14:30"), QStringLiteral("due %1").arg(i));
        AppendAlarm(kAlarmDay, QStringLiteral("15:00"), QStringLiteral("later %1").arg(i));
    }
    QObject owner;
    std::vector<QProcess *> copies;
    for (int c = 0; c < 2; ++c)
        copies.push_back(startChild(QStringLiteral("ReminderCopiesChild.Tick"),
                                    {{QStringLiteral("DORVANE_REMINDER_TICK"), QStringLiteral("1")}}, &owner));
    QStringList rang;
    static const QRegularExpression ring(QStringLiteral("rang <([^>]*)>"));
    for (QProcess *p : copies) {
        ASSERT_TRUE(p->waitForFinished(300000));
        const QString out = QString::fromUtf8(p->readAll());
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString();
        for (auto it = ring.globalMatch(out); it.hasNext();) rang << it.next().captured(1);
    }
    QStringList due, later;
    for (int i = 0; i < 40; ++i) {
        due << QStringLiteral("due %1").arg(i);
        later << QStringLiteral("later %1").arg(i);
    }
    rang.sort();
    due.sort();
    EXPECT_EQ(rang, due) << "each due alarm rings once, in one of the copies";
    EXPECT_EQ(storedTexts(QStringLiteral("alarm")), later) << "the later alarms stay, in their order";
    EXPECT_EQ(ReadAlarmCount(kAlarmDay), 40);
}

// ---- A store that can be read but not written ------------------------------

void clickButton(QPushButton *b) {
    QTest::mouseClick(b, Qt::LeftButton);
    reminders_test::settle();
}

// Fills the store on the small disk and closes it, so the next use opens it
// anew on the disk as it then is.
void fillStoreOnSmallDisk(const QString &mount, ReminderHome &h) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(mount));
    AppendSlot(TodoFamily(), QStringLiteral("Buy stamps"));
    AppendAlarm(kAlarmDay, QStringLiteral("14:30"), QStringLiteral("Ring"));
    AppendAlarm(kAlarmDay, QStringLiteral("16:00"), QStringLiteral("Later"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(h.home.root() + QStringLiteral("/elsewhere")));
    ReadReminderSetting(QStringLiteral("Tasks\\NumTasks"));
}

// What a person sees of a store that can be read but not written: the lists and
// alarms it holds, one word that nothing can be changed, and a message for each
// change tried, which says the list is as it was.
void expectReadButNotChanged(ReminderHome &h, const QString &reason) {
    h.boxes.answer(dialogs::vbOK);
    EXPECT_EQ(ReadListTexts(TodoFamily()), QStringList{"Buy stamps"});
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    const QString told = h.boxes.shown()[0].text;
    EXPECT_TRUE(told.contains(QLatin1String("can be read but not changed"))) << told.toStdString();
    EXPECT_TRUE(told.contains(reason)) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("reminders and alarms"))) << told.toStdString();

    QStringList rang;
    AlarmCheck check([&](const QString &m) { rang << m; });
    testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(14, 30, 5)));
    check.Tick();
    clk::Advance(25);
    check.Tick();
    EXPECT_EQ(rang, QStringList{"Ring"}) << "the alarm rings, once in its minute";

    Form3 *w = Form3::Open();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        h.boxes.answer(dialogs::vbOK);
        w->Text1->setFocus();
        w->Text1->selectAll();
        QTest::keyClicks(w->Text1, QStringLiteral("Call Bob"));
        clickButton(w->Command1);
        ASSERT_EQ(h.boxes.shown().size(), 1u + attempt) << "each failed change is told";
        const QString text = h.boxes.shown().back().text;
        EXPECT_TRUE(text.startsWith(QLatin1String("The task cannot be added."))) << text.toStdString();
        EXPECT_TRUE(text.contains(reason)) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("as it was before"))) << text.toStdString();
    }
    EXPECT_EQ(reminders_test::lines(w->List1), QStringList{"Buy stamps"});

    // Every reminder window tells its own change refused.
    struct Refused {
        std::function<QPushButton *()> addButton;
        const char *told;
    };
    const Refused refused[] = {
        {[] { return Form7::Open()->Command1; }, "The event cannot be added."},
        {[] { return Monthly::Open()->Command1; }, "The monthly task cannot be added."},
        {[] { return Form10::Open()->Command1; }, "The weekly task cannot be set."},
        {[] { return Alarm::Open([] { return QDate(2026, 12, 15); })->Command2; }, "The alarm cannot be set."},
    };
    for (const Refused &r : refused) {
        h.boxes.answer(dialogs::vbOK);
        const size_t before = h.boxes.shown().size();
        clickButton(r.addButton());
        ASSERT_EQ(h.boxes.shown().size(), before + 1) << r.told;
        EXPECT_TRUE(h.boxes.shown().back().text.startsWith(QLatin1String(r.told)))
            << h.boxes.shown().back().text.toStdString();
    }
    EXPECT_EQ(storedTexts(QStringLiteral("alarm")), (QStringList{"Ring", "Later"}));

    // The snoozed alarm cannot be stored: the pop-up keeps its message.
    AlarmAlert::ShowAlarmMessage(QStringLiteral("Ring"));
    h.boxes.answer(dialogs::vbOK);
    clickButton(AlarmAlert::Existing()->Command2);
    EXPECT_TRUE(h.boxes.shown().back().text.startsWith(QLatin1String("The alarm cannot be snoozed.")));
    ASSERT_NE(AlarmAlert::Existing(), nullptr);
}

TEST(ReminderDiskChild, ReadOnly) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) {
        GTEST_SKIP() << "run on its own file system";
    }
    ReminderHome h;
    fillStoreOnSmallDisk(mount, h);
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), mount}),
              0);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(mount));
    expectReadButNotChanged(h, QStringLiteral("is read-only"));
}

TEST(ReminderDiskChild, Full) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) {
        GTEST_SKIP() << "run on its own file system";
    }
    ReminderHome h;
    fillStoreOnSmallDisk(mount, h);
    testsupport::FillDisk(mount);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(mount));
    expectReadButNotChanged(h, QStringLiteral("No space left on device"));
    // Once there is room again, the next change is kept.
    ASSERT_TRUE(QFile::remove(mount + QStringLiteral("/filler")));
    Form3 *w = Form3::Existing();
    ASSERT_NE(w, nullptr);
    const size_t told = h.boxes.shown().size();
    clickButton(w->Command1);
    EXPECT_EQ(h.boxes.shown().size(), told);
    EXPECT_EQ(reminders_test::lines(w->List1), (QStringList{"Buy stamps", "Call Bob"}));
}

// A removal in the to-do window with the disk running out part-way, for rooms
// from none to more than the change needs: the list is as before and the
// message says so, or the removal is kept and nothing is said.
TEST(ReminderDiskChild, RunningOut) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) {
        GTEST_SKIP() << "run on its own file system";
    }
    ReminderHome h;
    int asBefore = 0, asAfter = 0;
    for (int room = 0; room <= 96 * 1024; room += 4096) {
        const QString folder = mount + QStringLiteral("/room%1").arg(room);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
        for (int i = 1; i <= 20; ++i) AppendSlot(TodoFamily(), QStringLiteral("item %1").arg(i));
        const Settings before = h.stored(QStringLiteral("Tasks\\"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(h.home.root() + QStringLiteral("/elsewhere")));
        ReadReminderSetting(QStringLiteral("Tasks\\NumTasks"));
        testsupport::FillDisk(mount);
        QFile filler(mount + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.resize(std::max<qint64>(0, filler.size() - room)));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));

        // At most two boxes: the store's word that it cannot be written, and the
        // window's for the removal.
        const size_t boxesBefore = h.boxes.shown().size();
        for (int i = 0; i < 2; ++i) h.boxes.answer(dialogs::vbOK);
        Form3 *w = Form3::Open();
        ASSERT_TRUE(reminders_test::clickLine(w->List1, QStringLiteral("item 7")));
        clickButton(w->Command2);
        const QStringList shown = reminders_test::lines(w->List1);
        QStringList told;
        for (size_t b = boxesBefore; b < h.boxes.shown().size(); ++b) told << h.boxes.shown()[b].text;
        w->close();
        reminders_test::settle();
        // The answers this round did not need are used up.
        while (h.boxes.pending() > 0) dialogs::MsgBox(QStringLiteral("unused answer"), dialogs::vbOKOnly);
        ASSERT_TRUE(QFile::remove(mount + QStringLiteral("/filler")));
        const Settings now = h.stored(QStringLiteral("Tasks\\"));
        if (now == before) {
            ++asBefore;
            EXPECT_EQ(shown.size(), 20) << room;
            ASSERT_FALSE(told.isEmpty()) << room << ": a removal not kept is told";
            EXPECT_TRUE(told.back().startsWith(QLatin1String("The task cannot be removed."))) << told.back().toStdString();
            EXPECT_TRUE(told.back().contains(QLatin1String("as it was before"))) << told.back().toStdString();
        } else {
            ++asAfter;
            EXPECT_EQ(now.value(QStringLiteral("Tasks\\NumTasks")), QStringLiteral(" 19")) << room;
            EXPECT_FALSE(now.values().contains(QStringLiteral("item 7"))) << room;
            EXPECT_EQ(shown.size(), 19) << room << ": " << shown.join(u',').toStdString();
            EXPECT_TRUE(told.isEmpty()) << room << ": " << told.join(u'|').toStdString();
        }
        // The round's store is closed and removed, leaving the room to the next.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(h.home.root() + QStringLiteral("/elsewhere")));
        ReadReminderSetting(QStringLiteral("Tasks\\NumTasks"));
        QDir(folder).removeRecursively();
    }
    std::cout << "removals on a disk running out: " << asBefore << " as before, " << asAfter << " as after\n";
    EXPECT_GT(asBefore, 0);
    EXPECT_GT(asAfter, 0);
}

TEST(ReminderDisks, ReadOnlyAndFullStoresShowTheirRemindersAndTellEachChangeRefused) {
    for (const char *test : {"ReminderDiskChild.ReadOnly", "ReminderDiskChild.Full", "ReminderDiskChild.RunningOut"}) {
        testsupport::ExpectPassesOnSmallDisk(QString::fromLatin1(test), 512);
    }
}

}  // namespace
