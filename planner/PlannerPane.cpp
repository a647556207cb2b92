#include "planner/PlannerPane.h"

#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/Options.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "planner/rules/AppointTable.h"
#include "platform/calendarwidgets/CalendarText.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
#include "platform/clock/Clock.h"
#include "platform/datacontrol/DataControl.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/text/VbText.h"

namespace planner {

QString SelectedDateText;
int NewTaskFlag = 0;
QDate DayViewDate;

namespace {

Q_LOGGING_CATEGORY(lcPlannerPane, "dorvane.planner", QtCriticalMsg)

const QString kEvent = QStringLiteral("Event");

// The day that stores and deletes address: the one shown, else the month view's.
QDate shownDay(const PlannerControls &c) {
    if (DayViewDate.isValid()) return DayViewDate;
    return c.SSMonth1 ? c.SSMonth1->date() : QDate();
}

// The connection whose day marks outside the month view's start-up days are
// still to be made. They are read beside the program on a connection of its
// own and set when read; until then a calendar about to show other days makes
// them at once.
QPointer<datacontrol::DataControl> marksPending;

// A date text of the stored form yyyy-MM-dd as a number (yyyyMMdd + 1), for
// a quick lookup; 0 for any other text.
quint32 storedDayKey(QByteArrayView t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return 0;
    quint32 key = 0;
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (t[i] < '0' || t[i] > '9') return 0;
        key = key * 10 + quint32(t[i] - '0');
    }
    return key + 1;
}

// A day's mark is the style set of its last row (by row id) that has one. The
// marks are gathered per date text, from rows in any order, and set in the
// order of those last rows, so that the result is what setting every row's in
// row order gives.
class DayMarks {
public:
    void add(qint64 row, QByteArrayView date, QByteArrayView style) {
        if (style.isEmpty()) return;
        const std::string_view set(style.data(), size_t(style.size()));
        const quint32 key = storedDayKey(date);
        size_t at = marks_.size();
        if (key && key == lastKey_) {
            // Rows read from the index of dates come a day at a time.
            at = lastAt_;
        } else if (key) {
            at = storedIndex(key);
            lastKey_ = key;
            lastAt_ = at;
        } else {
            const std::string_view text(date.data(), size_t(date.size()));
            if (const auto it = otherIndex_.find(text); it != otherIndex_.end())
                at = it->second;
            else
                otherIndex_.emplace(std::string(text), at);
        }
        if (at == marks_.size()) {
            marks_.push_back(
                {key, key ? std::string() : std::string(date.data(), size_t(date.size())), std::string(set), row});
            return;
        }
        Mark &m = marks_[at];
        if (row < m.lastRow) return;
        if (m.style != set) m.style.assign(set);
        m.lastRow = row;
    }
    void apply(const PlannerControls &c) {
        std::sort(marks_.begin(), marks_.end(), [](const Mark &a, const Mark &b) { return a.lastRow < b.lastRow; });
        QString style;
        const std::string *styleOf = nullptr;  // the text `style` was made from
        for (const Mark &m : marks_) {
            const quint32 k = m.key - 1;
            const QDate day = m.key ? QDate(int(k / 10000), int(k / 100 % 100), int(k % 100))
                                    : sscal::ParseDate(QString::fromUtf8(m.date.data(), qsizetype(m.date.size())));
            if (!day.isValid()) continue;
            if (!styleOf || *styleOf != m.style) {
                style = QString::fromUtf8(m.style.data(), qsizetype(m.style.size()));
                styleOf = &m.style;
            }
            if (c.SSYear1) c.SSYear1->Day(day).setStyleSet(style);
            if (c.SSMonth1) c.SSMonth1->Day(day).setStyleSet(style);
        }
    }

private:
    struct Mark {
        quint32 key = 0;   // storedDayKey of the date, or 0 with the date in `date`
        std::string date;  // a date text of another form
        std::string style;
        qint64 lastRow = 0;
    };
    // The mark of a stored-form date: an open-addressed table of key and index
    // into marks_, at most half full; marks_.size() when the key is new (it is
    // then entered with that index).
    size_t storedIndex(quint32 key) {
        if ((storedCount_ + 1) * 2 > stored_.size()) {
            std::vector<std::pair<quint32, quint32>> old(std::max<size_t>(stored_.size() * 2, 4096));
            old.swap(stored_);
            storedCount_ = 0;
            for (const auto &[k, i] : old)
                if (k) place(k, i);
        }
        const size_t mask = stored_.size() - 1;
        for (size_t i = slotOf(key);; i = (i + 1) & mask) {
            if (stored_[i].first == key) return stored_[i].second;
            if (!stored_[i].first) {
                stored_[i] = {key, quint32(marks_.size())};
                ++storedCount_;
                return marks_.size();
            }
        }
    }
    size_t slotOf(quint32 key) const {
        return size_t((quint64(key) * 0x9E3779B97F4A7C15ull) >> 32) & (stored_.size() - 1);
    }
    void place(quint32 key, quint32 index) {
        const size_t mask = stored_.size() - 1;
        size_t i = slotOf(key);
        while (stored_[i].first) i = (i + 1) & mask;
        stored_[i] = {key, index};
        ++storedCount_;
    }
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::pair<quint32, quint32>> stored_;
    size_t storedCount_ = 0;
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> otherIndex_;
    std::vector<Mark> marks_;
    quint32 lastKey_ = 0;
    size_t lastAt_ = 0;
};

// Marks the days of every row. Clears nothing; a failing read marks what it
// read.
void markDays(const PlannerControls &c) {
    DayMarks marks;
    c.Data1->setSelection(appoint::All());
    c.Data1->ScanToEnd({appoint::kDate, appoint::kStyleSet},
                       [&marks](qint64 row, const QByteArrayView *v) { marks.add(row, v[0], v[1]); });
    marks.apply(c);
}

// Reads every day's mark beside the program and sets them when read. A read
// that cannot start, or fails, leaves the marks to UpdateDays.
void markDaysBeside(const PlannerControls &c) {
    auto marks = std::make_shared<DayMarks>();
    c.Data1->setSelection(appoint::All());
    marksPending = c.Data1;
    const bool started = c.Data1->ScanBeside(
        {appoint::kDate, appoint::kStyleSet},
        [marks](qint64 row, const QByteArrayView *v) { marks->add(row, v[0], v[1]); },
        [c, marks](bool read) {
            if (!c.Data1 || marksPending != c.Data1) return;
            if (!read) {
                UpdateDays(c);
                return;
            }
            marksPending = nullptr;
            marks->apply(c);
        });
    if (!started) UpdateDays(c);
}

void repaintCalendars(const PlannerControls &c) {
    if (c.SSMonth1) c.SSMonth1->Refresh();
    if (c.SSDay1) c.SSDay1->Refresh();
}

}  // namespace

QString DateCaption(const QDate &d) {
    return clk::Format(d, QStringLiteral("dddd, mmmm dd, yyyy"));
}

QString PlannerDatabaseIn(const QString &calendarSetting, const std::function<bool(const QString &)> &fileExists,
                          const QString &programFolder) {
    const QString folder = vb::Trim(calendarSetting);
    if (!folder.isEmpty()) {
        const QString path = paths::JoinName(folder, QString::fromLatin1(PlannerFileName));
        if (fileExists(path)) return path;
    }
    return paths::JoinName(programFolder, QString::fromLatin1(PlannerFileName));
}

QString PlannerDatabasePath() {
    return PlannerDatabaseIn(StoredText(Vesk::CalendarOption), Vesk::FileExists, paths::DataFolder());
}

void FinishPlannerStartup(const PlannerControls &c) {
    InitStyleSets(c);
    // The days the month view shows are marked before the window is ready; the
    // rest are read beside the program and set when read, or made at once when
    // a calendar is about to show other days before that.
    if (c.Data1 && c.SSMonth1) {
        // A day's mark is its last row with a style set, read for the shown
        // days alone.
        const QDate first = c.SSMonth1->firstShown();
        DayMarks shown;
        c.Data1->setSelection(appoint::All());
        c.Data1->LastRowOfEach(appoint::kDate, appoint::DayText(first),
                               appoint::DayText(first.addDays(sscal::SSMonth::kDaysShown - 1)), appoint::kStyleSet,
                               [&shown](qint64 row, const QByteArrayView *v) { shown.add(row, v[0], v[1]); });
        shown.apply(c);
        markDaysBeside(c);
    } else {
        UpdateDays(c);
    }
    ShowSelectedDay(c);
}

void FinishDayMarks(const PlannerControls &c) {
    if (c.Data1 && marksPending == c.Data1) UpdateDays(c);
}

void ShowSelectedDay(const PlannerControls &c) {
    if (!c.SSMonth1 || !c.SSDay1 || !c.SSMonth1->date().isValid()) return;
    SelectedDateText = sscal::DateText(c.SSMonth1->date());
    c.SSDay1->Tasks().RemoveAll();
    LoadDayTasks(c);
}

QString NewTagVariant() {
    static QDateTime last;
    QDateTime now = clk::Now();
    if (last.isValid() && now <= last) now = last.addMSecs(1);
    last = now;
    return datacontrol::DataControl::CanonicalDateTime(now);
}

void LoadDayTasks(const PlannerControls &c) {
    if (!c.Data1 || !c.SSDay1) return;
    // A block being typed is stored on its own day before the connection is used.
    c.SSDay1->finishEditing();
    if (!c.Data1->OpenDatabase()) return;
    // The text that the last load wrote names its day with two year digits,
    // which alone would put 2061 in 1961: that text stands for the day it was
    // written from.
    const QDate day = DayViewDate.isValid() && SelectedDateText == DayViewDate.toString(QStringLiteral("MM/dd/yy"))
                          ? DayViewDate
                          : sscal::ParseDate(SelectedDateText);
    if (!day.isValid()) return;
    SelectedDateText = day.toString(QStringLiteral("MM/dd/yy"));
    c.Data1->setSelection(appoint::OnDay(day));
    if (!c.Data1->Refresh()) return;
    sscal::SSTasks &tasks = c.SSDay1->Tasks();
    tasks.RemoveAll();
    DayViewDate = day;
    while (!c.Data1->Eof()) {
        const QVariant begin = c.Data1->field(appoint::kBeginTime);
        const QVariant end = c.Data1->field(appoint::kEndTime);
        const QVariant desc = c.Data1->field(appoint::kDesc);
        if (begin.isNull() || end.isNull() || desc.isNull()) return;
        const int index = tasks.Add(begin.toString(), end.toString(), desc.toString());
        if (index < 0) return;
        tasks.Item(index).setTagVariant(c.Data1->field(appoint::kTagVariant));
        c.Data1->MoveNext();
    }
}

void InitStyleSets(const PlannerControls &c) {
    struct Row {
        const char *name;
        bool monthFore;
        bool yearFore;
        quint32 colour;
    };
    static const Row rows[] = {
        {"Event", true, false, 255},       {"Meeting", false, false, 65535}, {"Vacation", false, false, 65280},
        {"Other", false, false, 16776960}, {"None", true, true, 0},
    };
    if (c.SSMonth1)
        for (const Row &r : rows) {
            sscal::SSStyleSet &s = c.SSMonth1->StyleSets(QString::fromLatin1(r.name));
            r.monthFore ? s.setForeColor(r.colour) : s.setBackColor(r.colour);
        }
    if (c.SSYear1)
        for (const Row &r : rows) {
            sscal::SSStyleSet &s = c.SSYear1->StyleSets(QString::fromLatin1(r.name));
            r.yearFore ? s.setForeColor(r.colour) : s.setBackColor(r.colour);
        }
}

void UpdateDays(const PlannerControls &c) {
    if (!c.Data1) return;
    if (marksPending == c.Data1) {
        // What the read beside found may be older than what is read now.
        marksPending = nullptr;
        c.Data1->CancelScanBeside();
    }
    markDays(c);
}

bool DayMarksPending(const PlannerControls &c) {
    return c.Data1 && marksPending == c.Data1;
}

void ClearDayMarks(const PlannerControls &c) {
    if (c.SSYear1) c.SSYear1->clearDayStyles();
    if (c.SSMonth1) c.SSMonth1->clearDayStyles();
}

void SetNewTaskFlag(bool existing) {
    NewTaskFlag = existing ? 0 : 1;
}

namespace {

// A store or delete that failed: the user is told why. The same reason again is
// shown in the status bar only, so a broken database does not stop every keystroke
// with a message box.
void tellWriteFailed(const QString &what, const QString &reason) {
    static QString lastTold;
    const QString text = what + QStringLiteral("\r\n\r\n") + reason;
    qCWarning(lcPlannerPane).noquote() << what << reason;
    if (reason == lastTold) {
        Vesk::ShowHint(what);
        return;
    }
    lastTold = reason;
    dialogs::MsgBox(text, dialogs::vbOKOnly | dialogs::vbExclamation);
}

}  // namespace

void SaveDayTask(const PlannerControls &c, int index, bool noRedraw, bool store) {
    if (index != -1 && c.Data1 && c.SSDay1) {
        datacontrol::DataControl &data = *c.Data1;
        data.setSelection(appoint::All());
        if (data.Refresh() && !data.Eof()) data.MoveFirst();
        if (store && index >= 0 && index < c.SSDay1->Tasks().Count()) {
            sscal::SSTask &task = c.SSDay1->Tasks().Item(index);
            const QDate day = shownDay(c);
            const QString tag = task.TagVariant().toString();
            bool editing = false;
            // The block's row, named by its tag on the day shown.
            if (NewTaskFlag != 1 && !tag.isEmpty()) {
                data.setSelection(appoint::OnDay(day));
                editing = data.Refresh() && data.FindFirst(appoint::WithTag(tag)) && data.Edit();
            }
            // A block without a row (new, its first store failed, or another copy
            // removed the row) is added, so the text typed is not lost.
            bool adding = false;
            if (!editing) {
                data.setSelection(appoint::All());
                adding = editing = data.Refresh() && data.AddNew();
                if (adding) {
                    data.setField(appoint::kTagVariant, NewTagVariant());
                    data.setField(appoint::kDate, day);
                }
            }
            bool stored = false;
            if (editing) {
                data.setField(appoint::kBeginTime, task.BeginTimeText());
                data.setField(appoint::kEndTime, task.EndTimeText());
                data.setField(appoint::kDesc, task.Text());
                data.setField(appoint::kStyleSet, kEvent);
                stored = data.Update();
                if (!stored) data.CancelUpdate();
            }
            const QString reason = data.lastError();
            if (stored) {
                // The tag is the block's only once its row exists.
                if (adding) task.setTagVariant(data.storedField(appoint::kTagVariant));
            } else {
                tellWriteFailed(QStringLiteral("The appointment \"%1\" was not saved. It stays in the day view "
                                               "until another day is shown.")
                                    .arg(task.Text()),
                                reason);
            }
            data.setSelection(appoint::All());
            data.Refresh();
        }
        if (!noRedraw) c.SSDay1->Refresh();
    }
    UpdateDays(c);
}

void DeleteSelectedTask(const PlannerControls &c) {
    const QDate day = shownDay(c);
    if (c.SSDay1 && c.Data1) {
        const int index = c.SSDay1->selectedTask();
        if (index >= 0 && index < c.SSDay1->Tasks().Count()) {
            const QString tag = c.SSDay1->Tasks().Item(index).TagVariant().toString();
            // A block never stored has no tag and no row to delete. Its row is the
            // one with its tag on the day shown: another copy's row of the same tag
            // on another day is not touched.
            if (!tag.isEmpty()) {
                datacontrol::DataControl &data = *c.Data1;
                data.setSelection(appoint::OnDay(day));
                if (data.Refresh() && data.FindFirst(appoint::WithTag(tag)) && !data.Delete())
                    tellWriteFailed(QStringLiteral("The appointment \"%1\" was not deleted.")
                                        .arg(c.SSDay1->Tasks().Item(index).Text()),
                                    data.lastError());
            }
        }
    }
    if (c.SSYear1) c.SSYear1->Day(day).setStyleSet(QStringLiteral("None"));
    if (c.SSMonth1) c.SSMonth1->Day(day).setStyleSet(QStringLiteral("None"));
    UpdateDays(c);
}

void ShowDayViewHint() {
    Vesk::ShowHint(QStringLiteral("Drag horizontal divider bars to adjust times."));
}

void ShowDayChosenInMonth(const PlannerControls &c, const QString &newDateText) {
    FinishDayMarks(c);
    if (c.Label1 && c.SSMonth1) c.Label1->setText(clk::Format(c.SSMonth1->date(), QStringLiteral("Long Date")));
    SelectedDateText = newDateText;
    if (!newDateText.isEmpty()) {
        if (c.SSDay1) c.SSDay1->Tasks().RemoveAll();
        LoadDayTasks(c);
    }
}

bool DropOnMonthDay(const PlannerControls &c, const QString &value, const QPoint &pos,
                    const QString &contactListSelection, bool contactListVisible) {
    repaintCalendars(c);
    const QDate day = c.SSMonth1 ? c.SSMonth1->dayAt(pos) : QDate();
    if (!day.isValid()) {
        repaintCalendars(c);
        return false;
    }
    SelectedDateText = sscal::DateText(day);
    if (!c.SSMonth1->setDateText(SelectedDateText)) {
        repaintCalendars(c);
        return false;
    }
    LoadDayTasks(c);
    return value == contactListSelection || (value.isEmpty() && contactListVisible);
}

void ShowMonthViewHint() {
    Vesk::ShowHint(QStringLiteral("Press CTRL+T to go to today."));
}
void ClearMonthViewHint() {
    Vesk::ShowHint(QString());
}

void NoteDayChosenInYear(const PlannerControls &c, const QString &newDateText) {
    FinishDayMarks(c);
    SelectedDateText = newDateText;
}

namespace {
// The keys that worked the year view go on working the month view.
void yearPanelClosed(const PlannerControls &c, bool yearHadFocus) {
    if (yearHadFocus && c.SSMonth1 && c.SSMonth1->isVisible()) c.SSMonth1->setFocus(Qt::OtherFocusReason);
}
}  // namespace

void CloseYearPanelOnDay(const PlannerControls &c) {
    const bool focused = c.SSYear1 && c.SSYear1->hasFocus();
    if (c.Picture6) c.Picture6->hide();
    if (c.SSMonth1 && c.SSYear1) c.SSMonth1->setDateText(c.SSYear1->dateText());
    yearPanelClosed(c, focused);
}

void CloseYearPanel(const PlannerControls &c) {
    const bool focused = c.SSYear1 && c.SSYear1->hasFocus();
    if (c.Picture6) c.Picture6->hide();
    yearPanelClosed(c, focused);
}

void OpenYearPanel(const PlannerControls &c) {
    if (!c.SSYear1 || !c.SSMonth1) return;
    FinishDayMarks(c);
    if (!c.SSYear1->setDateText(c.SSMonth1->dateText())) return;
    if (c.Picture6) {
        c.Picture6->show();
        c.Picture6->raise();
        // The panel opens ready for the keys: arrows, Page Up/Down, Enter, Escape.
        c.SSYear1->setFocus(Qt::OtherFocusReason);
    }
    Vesk::ShowHint(QStringLiteral("Double-click a date or click the caption to close."));
}

void GoToToday(const PlannerControls &c) {
    if (!c.SSMonth1) return;
    c.SSMonth1->setToday(clk::Today());
    if (c.SSYear1) c.SSYear1->setToday(clk::Today());
    c.SSMonth1->setDate(clk::Today());
    // Today already selected changes no date, and the day view may not show it yet.
    if (DayViewDate != clk::Today()) ShowSelectedDay(c);
}

void AnswerDataError(int dataErr, int &response) {
    if (dataErr == 11) response = -1;
}

}  // namespace planner
