#include "planner/Scheduling.h"

#include <QEventLoop>
#include <QLabel>
#include <QPointer>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "planner/Schedule.h"
#include "planner/rules/AppointStore.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"
#include "platform/waits/Waits.h"

namespace planner {

namespace {

bool g_waiting = false;

void tell(const QString &text) {
    dialogs::MsgBox(text, dialogs::vbOKOnly | dialogs::vbExclamation);
}

// Clears the waiting mark on every way out of a command.
struct CommandScope {
    CommandScope() { g_waiting = true; }
    ~CommandScope() { g_waiting = false; }
};

// Shows the picker and runs events until it is gone, by Apply, Cancel, its frame
// or its owner's end; returns the times it was given, empty when none were.
ScheduleTimes waitForPicker(QWidget *owner) {
    // A picker left over without a waiting command is closed, so the new one
    // starts from the present time with no answers.
    if (Schedule *stale = Schedule::Existing()) stale->Unload();
    Schedule *picker = Schedule::Open(owner);
    QPointer<Schedule> alive(picker);
    ScheduleTimes times;
    QEventLoop loop;
    QObject::connect(picker, &Schedule::unloaded, &loop, [&] {
        times = picker->Answer();
        loop.quit();
    });
    const waits::Waiting mark(QStringLiteral("a schedule command waiting for the Schedule Event window"));
    if (alive && alive->isVisible()) loop.exec();
    return times;
}

}  // namespace

bool ScheduleCommandWaiting() {
    return g_waiting;
}

ScheduleResult RunScheduleCommand(ScheduleCommand command, const SchedulingContext &context) {
    if (g_waiting) {
        // Answers go to one waiting command only; a second one would take the
        // first one's times or leave it waiting behind its own.
        if (Schedule *picker = Schedule::Existing()) {
            picker->raise();
            picker->activateWindow();
        }
        tell(
            QStringLiteral("Another event is waiting for its times. Please apply or cancel the Schedule Event "
                           "window first."));
        return ScheduleResult::AlreadyWaiting;
    }
    CommandScope scope;
    // The planner may go while the command waits (the main window closes).
    QPointer<PlannerPane> planner(context.planner);

    if (context.showPlannerPane) context.showPlannerPane();

    QString otherAnswer;
    if (command == ScheduleCommand::Other)
        otherAnswer = dialogs::InputBox(QStringLiteral("What would you like to schedule?"),
                                        QStringLiteral("Schedule Other..."), QStringLiteral("Other Event"));

    const ScheduleTimes picked = waitForPicker(context.window);
    if (vb::Trim(picked.begin).isEmpty() && vb::Trim(picked.end).isEmpty()) return ScheduleResult::Cancelled;
    const QString begin = TwelveHourTime(picked.begin);
    const QString end = TwelveHourTime(picked.end);
    if (begin.isEmpty() || end.isEmpty()) return ScheduleResult::Cancelled;

    if (!planner) return ScheduleResult::Cancelled;

    // The contact as it stands now that the times have arrived.
    const books::ContactEntry entry = context.contactEntry ? context.contactEntry() : books::ContactEntry();
    const QString &line = entry.line;
    const QString path = books::BookFilePath(context.bookFile ? context.bookFile() : books::YellowBookFile);
    books::ContactRecord found;
    int number = 0;
    {
        auto book = books::BookFile::Open(path, books::BookFile::Mode::Read);
        if (!book) return ScheduleResult::BookFailed;
        number = FindScheduledContact(*book, entry);
        if (number == 0 || !book->read(number, found)) {
            tell(line.isEmpty() ? QStringLiteral("No entry is selected in the contact list, so nothing was scheduled.")
                                : QStringLiteral("The entry \"%1\" was not found in the address book \"%2\", so "
                                                 "nothing was scheduled.")
                                      .arg(line, path));
            return ScheduleResult::ContactNotFound;
        }
    }
    const QString text = AppointmentText(SchedulePrefix(command, otherAnswer), found.view());

    // The row first: an entry is never stamped for an appointment that does not exist.
    AppointStore &store = planner->store();
    if (store.add(planner->SSMonth1->date(), {begin, end, text}).outcome != AppointStore::Outcome::Done) {
        tell(QStringLiteral("The appointment \"%1\" could not be added to the planner: %2")
                 .arg(text, store.lastError()));
        return ScheduleResult::RowFailed;
    }

    // The stamp: the entry is read again under the book's lock and written back
    // whole, so every other byte stays as the file holds it at that moment.
    QString stampError;
    {
        auto book = books::BookFile::Open(path, books::BookFile::Mode::ReadWrite, &stampError, true);
        if (book) {
            books::BookFile::ExclusiveLock lock(*book);
            // The record found before while it still holds the entry, else the
            // look-up by name again.
            books::ContactRecord record;
            books::ContactEntry found = entry;
            found.record = number;
            number = FindScheduledContact(*book, found);
            if (number != 0 && !book->read(number, record)) number = 0;
            if (number == 0) {
                stampError = QStringLiteral("the entry is no longer in the book");
            } else {
                record.set(books::Field::DateReference, DateReferenceStamp(planner->SelectedDateText, begin));
                if (!book->write(number, record)) stampError = QStringLiteral("the book could not be written");
            }
        }
    }

    planner->SSDay1->Refresh();
    planner->UpdateDays();
    planner->SSDay1->Tasks().RemoveAll();
    planner->LoadDayTasks();

    if (!stampError.isEmpty()) {
        tell(QStringLiteral("The appointment was added, but the date could not be noted in the entry \"%1\" of "
                            "\"%2\": %3.")
                 .arg(line, path, stampError));
        return ScheduleResult::StampFailed;
    }
    return ScheduleResult::Scheduled;
}

}  // namespace planner
