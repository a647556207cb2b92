#include "shell/ApplyPreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "books/rules/BookFile.h"
#include "books/rules/BookFolder.h"
#include "common/Options.h"
#include "common/Vesk.h"
#include "planner/rules/AppointStore.h"
#include "planner/rules/PlannerFolder.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/text/VbText.h"
#include "shell/StartupRules.h"
#include "shell/YesNoPreferences.h"

using namespace Vesk;

namespace shell {
namespace {

Q_LOGGING_CATEGORY(lcApplyPreferences, "dorvane.shell", QtCriticalMsg)

void refreshViews(planner::PlannerPane *p) {
    if (!p) return;
    p->SSDay1->Refresh();
    p->SSMonth1->Refresh();
}

// After the planner names another database: the marks and the blocks shown came
// from the old one. Blocks left in the day view would address rows the new file
// does not hold, and their edits would be lost, so the shown day is loaded again.
void showNewDatabase(planner::PlannerPane *p) {
    if (!p) return;
    p->ClearDayMarks();
    p->ShowDayAgain();
    refreshViews(p);
    p->UpdateDays();
}

// Points the planner at another file; nothing is read from it yet.
void usePlannerFile(planner::PlannerPane *p, const QString &path) {
    if (p) p->store().useFile(path);
}

const FolderData kPlanner{QStringLiteral("planner"), QStringLiteral("ruq.mdb"), QStringLiteral("appointments"),
                          PlannerFolderTitle};

enum class FolderAnswer { Copy, Empty, Cancel };

// Asks what goes into `folder`, which holds no `data` (or, with `emptyThere`,
// one without rows) while the one in use lies in `current`.
FolderAnswer askAboutFolder(const FolderData &data, const QString &folder, const QString &current, bool emptyThere) {
    switch (dialogs::MsgBox(FolderQuestion(data, folder, current, emptyThere),
                            dialogs::vbYesNoCancel | dialogs::vbQuestion, QString::fromLatin1(data.title))) {
        case dialogs::vbYes:
            return FolderAnswer::Copy;
        case dialogs::vbNo:
            return FolderAnswer::Empty;
        default:
            qCInfo(lcApplyPreferences).noquote() << "the" << data.name << "stays in" << current;
            return FolderAnswer::Cancel;
    }
}

// Tells that `data` could not be put in `folder`, and that the one in
// `current` is still in use.
void tellNotPut(const FolderData &data, const QString &folder, const QString &current, const QString &reason) {
    qCWarning(lcApplyPreferences).noquote() << "the" << data.name << "could not be put in" << folder << ":" << reason;
    dialogs::MsgBox(QStringLiteral("The %1 could not be put in %2: %3.\n\nThe %1 in %4 is still in use, and its "
                                   "folder was not changed.")
                        .arg(data.name, QDir::toNativeSeparators(folder), reason, QDir::toNativeSeparators(current)),
                    dialogs::vbOKOnly | dialogs::vbExclamation, QString::fromLatin1(data.title));
}

// The folder setting a book keeps after Apply: the one typed when its folder
// holds the book (a shared book is used as it is), or the user had one put
// there; else the stored one. Nothing is asked when the folder stays the same.
QString settledBookFolder(const QString &typed, const TextOption &option, const QString &bookFileName,
                          const QString &book) {
    const QString stored = StoredText(option);
    const QString folder = books::BookFolderFor(typed);
    const QString current = books::BookFolderFor(stored);
    if (books::FolderHoldsBook(folder, bookFileName) || books::SameFolder(folder, current)) return typed;
    const FolderData data{book, vb::Trim(bookFileName).mid(1), QStringLiteral("entries"), BookFolderTitle};
    books::NewBookInFolder what = books::NewBookInFolder::CopyOfCurrent;
    switch (askAboutFolder(data, folder, current, false)) {
        case FolderAnswer::Copy:
            break;
        case FolderAnswer::Empty:
            what = books::NewBookInFolder::Empty;
            break;
        case FolderAnswer::Cancel:
            return stored;
    }
    QString reason;
    if (books::PutBookInFolder(bookFileName, folder, what, &reason)) return typed;
    tellNotPut(data, folder, current, reason);
    return stored;
}

// What becomes of the planner's folder, decided before anything is released.
enum class PlannerSettled {
    InPlace,  // the planner file there is used as it is
    PutThere, // a planner is to be put there (`what`)
    Kept,     // Cancel: the planner in use and the stored folder stay
};

// A planner file that holds appointments is used as it is, and so is the one
// in use. Otherwise, while the planner in use holds appointments, the user
// chooses: copy them there, an empty planner there, or Cancel. A planner in
// use without appointments has none to hide: an empty planner is put where
// there is none.
PlannerSettled settlePlannerFolder(const QString &folder, const QString &target, const QString &inUse,
                                   planner::NewPlannerInFolder *what) {
    *what = planner::NewPlannerInFolder::Empty;
    if (QFileInfo::exists(inUse) && QFileInfo(target).canonicalFilePath() == QFileInfo(inUse).canonicalFilePath())
        return PlannerSettled::InPlace;
    const planner::PlannerFileHolds there = planner::WhatPlannerFileHolds(target);
    if (there == planner::PlannerFileHolds::Appointments) return PlannerSettled::InPlace;
    if (planner::AppointmentCount(inUse) > 0) {
        switch (askAboutFolder(kPlanner, folder, QFileInfo(inUse).absolutePath(),
                               there == planner::PlannerFileHolds::NoAppointment)) {
            case FolderAnswer::Copy:
                *what = planner::NewPlannerInFolder::CopyOfCurrent;
                return PlannerSettled::PutThere;
            case FolderAnswer::Empty:
                break;
            case FolderAnswer::Cancel:
                return PlannerSettled::Kept;
        }
    }
    return there == planner::PlannerFileHolds::Nothing ? PlannerSettled::PutThere : PlannerSettled::InPlace;
}

}  // namespace

QString FolderQuestion(const FolderData &data, const QString &folder, const QString &current, bool emptyThere) {
    if (emptyThere)
        return QStringLiteral(
                   "The %1 in the folder %2 (%3) holds no %4, so the %1 would show none.\n\n"
                   "Yes: copy the %4 of the %1 in use into it; the %1 in %5 stays as it is.\n"
                   "No: use the empty %1 there.\n"
                   "Cancel: keep the %1 in %5.")
            .arg(data.name, QDir::toNativeSeparators(folder), data.file, data.rows, QDir::toNativeSeparators(current));
    return QStringLiteral(
               "The folder %1 holds no %2 (%3), so the %2 would show no %4.\n\n"
               "Yes: copy the %2 there; the %2 in %5 stays as it is.\n"
               "No: start an empty %2 there.\n"
               "Cancel: keep the %2 in %5.")
        .arg(QDir::toNativeSeparators(folder), data.name, data.file, data.rows, QDir::toNativeSeparators(current));
}

std::optional<int> CorrectedEndHour(const QString &startLabel, const QString &endLabel) {
    const double start = vb::Val(startLabel);
    if (vb::Val(endLabel) < start) return static_cast<int>(start) + 1;
    return std::nullopt;
}

bool PreferenceValues::isOn(const YesNoOption &option) const {
    const auto found = ticked.find(QString::fromLatin1(option.key));
    return found == ticked.end() ? option.byDefault : found->second;
}

void PreferenceValues::set(const YesNoOption &option, bool on) {
    ticked[QString::fromLatin1(option.key)] = on;
}

ApplyOutcome ApplyPreferences(PreferenceValues v, const PreferenceTargets &targets,
                              const std::function<void(int)> &endHourCorrected) {
    ApplyOutcome outcome;
    planner::PlannerPane *planner = targets.planner;

    // The books' folders are settled first, so a Cancel there leaves nothing
    // half applied.
    const QString whiteBefore = StoredText(WhiteOption), yellowBefore = StoredText(YellowOption);
    v.white = settledBookFolder(v.white, WhiteOption, books::WhiteBookFile, QStringLiteral("White Pages"));
    v.yellow = settledBookFolder(v.yellow, YellowOption, books::YellowBookFile, QStringLiteral("Yellow Pages"));

    StoreOption(BrowserOption, v.browser);
    StoreOption(EMailOption, v.email);
    StoreOption(EMailSettingsOption, v.emailSettings);
    // The yes/no preferences are stored in their table's order among the
    // other options, each group through its last row; rows added later are
    // stored with the last group.
    const std::span<const YesNoPreference> yesNo = YesNoPreferences();
    size_t nextYesNo = 0;
    const auto storeYesNoThrough = [&](const YesNoOption *last) {
        while (nextYesNo < yesNo.size()) {
            const YesNoPreference &p = yesNo[nextYesNo++];
            StoreOption(*p.option, v.isOn(*p.option));
            if (p.option == last) break;
        }
    };
    storeYesNoThrough(&IEEnhancedOption);
    // With no port selected the first one is meant.
    StoreOption(ComPortOption, QStringLiteral("COM%1").arg(v.comPort >= 1 && v.comPort <= 8 ? v.comPort : 1));
    if (v.comType == 1) StoreOption(ComTypeOption, QStringLiteral("Tone"));
    if (v.comType == 2) StoreOption(ComTypeOption, QStringLiteral("Pulse"));
    StoreOption(ComPrefixOption, v.comPrefix);
    StoreOption(ComInitOption, v.comInit);
    storeYesNoThrough(&LetterTabOption);
    StoreOption(DefaultSalOption, v.defaultSal);
    StoreOption(DialerOption, v.dialer);
    StoreOption(LocalAreaCodeOption, v.localAreaCode);
    StoreOption(Custom1Option, v.custom1);
    StoreOption(Custom2Option, v.custom2);
    storeYesNoThrough(&KeepDocOption);
    StoreOption(EnvelopePrintingOption, v.envelope == 0   ? QStringLiteral("Left")
                                        : v.envelope == 1 ? QStringLiteral("Right")
                                                          : QStringLiteral("Center"));
    storeYesNoThrough(nullptr);
    // What the yes/no preferences do, once the modem's options they may read
    // are stored.
    for (const YesNoPreference &p : YesNoPreferences())
        if (p.applied) p.applied(v.isOn(*p.option), targets);

    StoreOption(EventDaysOption, vb::Trim(v.eventDaysLabel));

    if (const auto end = CorrectedEndHour(v.plannerStartLabel, v.plannerEndLabel)) {
        v.plannerEndLabel = vb::TwoDigits(*end);
        outcome.hoursCorrected = true;
        if (endHourCorrected) endHourCorrected(*end);
    }
    outcome.plannerStartStored = vb::Trim(v.plannerStartLabel);
    outcome.plannerEndStored = vb::Trim(v.plannerEndLabel);
    StoreOption(PlannerStartOption, outcome.plannerStartStored);
    StoreOption(PlannerEndOption, outcome.plannerEndStored);

    StoreOption(WhiteOption, v.white);
    StoreOption(YellowOption, v.yellow);
    if ((v.white != whiteBefore || v.yellow != yellowBefore) && targets.showBooksAgain) targets.showBooksAgain();

    const QString programFolder = paths::DataFolder();
    const QString folder = vb::Trim(v.calendar);
    // A block still being typed belongs to the database in use now.
    if (planner) planner->SSDay1->finishEditing();
    const QString previous = planner ? planner->store().file() : planner::PlannerDatabasePath();
    const QString destination = folder.isEmpty() ? programFolder : folder;
    const QString target = paths::JoinName(destination, QString::fromLatin1(planner::PlannerFileName));
    planner::NewPlannerInFolder what;
    const PlannerSettled settled = settlePlannerFolder(destination, target, previous, &what);
    if (settled == PlannerSettled::Kept) {
        outcome.database = DatabaseMove::Kept;
        outcome.databasePath = previous;
    } else if (!folder.isEmpty()) {
        if (targets.closeWeekWindow) targets.closeWeekWindow();
        // While the planner names the empty stand-in, the real database is closed.
        // The stand-in is not opened, so a missing one costs nothing.
        usePlannerFile(planner, paths::JoinName(programFolder, QString::fromLatin1(planner::BlankFileName)));
        QString reason;
        bool ready = true;
        if (settled == PlannerSettled::InPlace) {
            outcome.database = DatabaseMove::UsedExisting;
        } else {
            ready = planner::PutPlannerAt(previous, target, what, &reason);
            outcome.database = ready ? DatabaseMove::Copied : DatabaseMove::CopyFailed;
        }
        if (ready) {
            StoreOption(CalendarOption, v.calendar);
            usePlannerFile(planner, target);
            outcome.databasePath = target;
            showNewDatabase(planner);
            dialogs::MsgBox(QString::fromLatin1(NetworkSettingsMessage), dialogs::vbExclamation);
        } else {
            // The planner goes on with the database it had, and the next start
            // must not look for one in a folder that never got it.
            usePlannerFile(planner, previous);
            outcome.databasePath = previous;
            refreshViews(planner);
            if (planner) planner->UpdateDays();
            tellNotPut(kPlanner, folder, previous, reason);
        }
    } else {
        QString reason;
        if (settled == PlannerSettled::PutThere && !planner::PutPlannerAt(previous, target, what, &reason)) {
            // The planner goes on with the database it had; the folder stays stored.
            outcome.database = DatabaseMove::CopyFailed;
            outcome.databasePath = previous;
            tellNotPut(kPlanner, programFolder, previous, reason);
        } else {
            StoreOption(CalendarOption, v.calendar);
            outcome.database = DatabaseMove::ProgramFolder;
            outcome.databasePath = target;
            usePlannerFile(planner, outcome.databasePath);
            showNewDatabase(planner);
        }
    }

    StoreOption(AlarmSoundOption, vb::Trim(v.alarmSound));

    if (planner) {
        planner->SSDay1->setLastHour(PlannerEndText(StoredText(PlannerEndOption)));
        planner->SSDay1->setFirstHour(PlannerStartText(StoredText(PlannerStartOption)));
    }
    return outcome;
}

}  // namespace shell
