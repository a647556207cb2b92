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

struct CopyResult {
    bool ok = true;
    QString reason;
};

// Copies the program's database into the planner folder. Qt copies through a
// temporary file renamed at the end, so a failed copy never leaves a partial
// file under the database's name.
CopyResult copyDatabase(const QString &source, const QString &folder, const QString &target) {
    if (!QFileInfo(folder).isDir()) return {false, QStringLiteral("the folder %1 does not exist").arg(folder)};
    if (!FileExists(source))
        return {false,
                QStringLiteral("the program's planner database %1 is missing").arg(QDir::toNativeSeparators(source))};
    QFile file(source);
    if (!file.copy(target)) return {false, file.errorString()};
    return {};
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
    const QString file = vb::Trim(bookFileName).mid(1);
    books::NewBookInFolder what = books::NewBookInFolder::CopyOfCurrent;
    switch (dialogs::MsgBox(BookFolderQuestion(book, file, folder, current),
                            dialogs::vbYesNoCancel | dialogs::vbQuestion, QString::fromLatin1(BookFolderTitle))) {
        case dialogs::vbYes:
            break;
        case dialogs::vbNo:
            what = books::NewBookInFolder::Empty;
            break;
        default:
            return stored;
    }
    QString reason;
    if (books::PutBookInFolder(bookFileName, folder, what, &reason)) return typed;
    qCWarning(lcApplyPreferences).noquote() << "the" << book << "could not be put in" << folder << ":" << reason;
    dialogs::MsgBox(QStringLiteral("The %1 could not be put in %2: %3.\n\nThe %1 stay in %4, and their folder was "
                                   "not changed.")
                        .arg(book, QDir::toNativeSeparators(folder), reason, QDir::toNativeSeparators(current)),
                    dialogs::vbOKOnly | dialogs::vbExclamation, QString::fromLatin1(BookFolderTitle));
    return stored;
}

}  // namespace

QString BookFolderQuestion(const QString &book, const QString &bookFile, const QString &folder,
                           const QString &current) {
    return QStringLiteral(
               "The folder %1 holds no %2 (%3), so the %2 would show no entries.\n\n"
               "Yes: copy the %2 there; the book in %4 stays as it is.\n"
               "No: start an empty %2 there.\n"
               "Cancel: keep the %2 in %4.")
        .arg(QDir::toNativeSeparators(folder), book, bookFile, QDir::toNativeSeparators(current));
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
    if (!folder.isEmpty()) {
        if (targets.closeWeekWindow) targets.closeWeekWindow();
        const QString previous = planner ? planner->store().file() : QString();
        // While the planner names the empty stand-in, the real database is closed
        // and can be copied. The stand-in is not opened, so a missing one costs
        // nothing.
        usePlannerFile(planner, paths::JoinName(programFolder, QStringLiteral("\\blank.mdb")));
        const QString target = paths::JoinName(folder, QStringLiteral("\\ruq.mdb"));
        CopyResult copied;
        if (FileExists(target)) {
            outcome.database = DatabaseMove::UsedExisting;
        } else {
            copied = copyDatabase(paths::JoinName(programFolder, QStringLiteral("\\ruq.mdb")), folder, target);
            outcome.database = copied.ok ? DatabaseMove::Copied : DatabaseMove::CopyFailed;
        }
        if (copied.ok) {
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
            dialogs::MsgBox(
                QStringLiteral("The planner database could not be copied to %1: %2.\n\n"
                               "The planner keeps using %3, and the planner folder was not changed.")
                    .arg(QDir::toNativeSeparators(folder), copied.reason,
                         QDir::toNativeSeparators(previous.isEmpty() ? QStringLiteral("its database") : previous)),
                dialogs::vbExclamation);
        }
    } else {
        StoreOption(CalendarOption, v.calendar);
        outcome.database = DatabaseMove::ProgramFolder;
        outcome.databasePath = paths::JoinName(programFolder, QStringLiteral("\\ruq.mdb"));
        usePlannerFile(planner, outcome.databasePath);
        showNewDatabase(planner);
    }

    StoreOption(AlarmSoundOption, vb::Trim(v.alarmSound));

    if (planner) {
        planner->SSDay1->setLastHour(PlannerEndText(StoredText(PlannerEndOption)));
        planner->SSDay1->setFirstHour(PlannerStartText(StoredText(PlannerStartOption)));
    }
    return outcome;
}

}  // namespace shell
