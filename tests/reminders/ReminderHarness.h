#pragma once
// A fresh settings store, scripted message boxes and recorded sounds for each
// reminder test, and the reminder windows closed again at its end.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QTest>
#include <memory>

#include "platform/sound/Sound.h"
#include "reminders/Alarm.h"
#include "reminders/AlarmAlert.h"
#include "reminders/Form10.h"
#include "common/Vesk.h"
#include "tests/testsupport/TestSupport.h"

namespace reminders_test {

inline void settle() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

inline void closeReminderWindows() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_DeleteOnClose)) w->close();
    settle();
}

// Sounds are recorded, never played, while it lives.
struct RecordedSounds {
    sound::Recorder *sounds = nullptr;
    std::unique_ptr<sound::Backend> previous;
    RecordedSounds() {
        auto recorder = std::make_unique<sound::Recorder>();
        sounds = recorder.get();
        previous = sound::SetBackend(std::move(recorder));
    }
    ~RecordedSounds() { sound::SetBackend(std::move(previous)); }
};

struct ReminderHome {
    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    RecordedSounds recorded;
    sound::Recorder *sounds = recorded.sounds;

    ~ReminderHome() { closeReminderWindows(); }

    static void set(const QString &key, const QString &value) {
        Vesk::SetSettingValue(key, QString(), value, Vesk::REG_SZ);
    }
    static QString get(const QString &key) { return Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, key, QString()); }
    static QMap<QString, QString> stored(const QString &prefix) { return testsupport::StoredSettings(prefix); }

    // A wave file that exists, named in "AlarmSound".
    QString useAlarmSound() {
        const QString path = home.root() + QStringLiteral("/ring.wav");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("RIFF");
        f.close();
        set(QStringLiteral("AlarmSound"), path);
        return path;
    }
    int beeps() const {
        int n = 0;
        for (const auto &c : sounds->calls) n += c.kind == sound::Recorder::BeepSound;
        return n;
    }
    QStringList played() const {
        QStringList paths;
        for (const auto &c : sounds->calls)
            if (c.kind == sound::Recorder::Play) paths << c.path;
        return paths;
    }
};

// Clicks the list line with this text, as a person does.
inline bool clickLine(QListWidget *list, const QString &text) {
    const auto items = list->findItems(text, Qt::MatchExactly);
    if (items.isEmpty()) return false;
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    return true;
}

inline QStringList lines(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// The lines that `rows` show, each as `lineOf` makes it.
template <class Rows, class LineOf>
QStringList linesOf(const Rows &rows, LineOf lineOf) {
    QStringList out;
    for (const auto &row : rows) out << lineOf(row);
    return out;
}

using Settings = QMap<QString, QString>;

}  // namespace reminders_test
