// The main window's commands that open the tool windows of the subsystems and run
// their routines, each named as the rest of the program calls it.
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPointer>

#include "books/AddForm.h"
#include "books/Form11.h"
#include "books/Form4.h"
#include "books/rules/Entries.h"
#include "books/rules/EntryDelete.h"
#include "common/HandOff.h"
#include "common/StatusHint.h"
#include "exchange/DataImport.h"
#include "exchange/ExchangeHost.h"
#include "exchange/ExportAddressBook.h"
#include "exchange/Form2.h"
#include "planner/PlannerPane.h"
#include "planner/Scheduling.h"
#include "planner/WeekataGlance.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/fonts/Colors.h"
#include "printing/Envelope.h"
#include "printing/Form6.h"
#include "printing/rules/EntryPage.h"
#include "printing/rules/PrintState.h"
#include "reminders/Alarm.h"
#include "reminders/AlarmAlert.h"
#include "reminders/Form10.h"
#include "reminders/Form3.h"
#include "reminders/Form7.h"
#include "reminders/Form8.h"
#include "reminders/Monthly.h"
#include "reminders/rules/Alarms.h"
#include "reminders/rules/ReminderPrints.h"
#include "shell/ABOUT.h"
#include "shell/Calculator.h"
#include "shell/Calendar.h"
#include "shell/EditCommands.h"
#include "shell/FontChoice.h"
#include "shell/Form5.h"
#include "shell/Setup.h"
#include "telephony/DialerPane.h"
#include "telephony/Faxer.h"
#include "viroda/MergeDocument.h"
#include "viroda/TextSearch.h"
#include "viroda/ViroDaPane.h"

namespace shell {

// VirOda: the pane's commands.
void Calendar::NewVirOda() {
    viroDa_->NewVirOda();
}

void Calendar::OpenTextFile() {
    viroDa_->OpenTextFile();
}

void Calendar::ChooseVirOdaFont() {
    viroDa_->ChooseVirOdaFont();
}

void Calendar::InsertFullEntryData() {
    viroDa_->InsertFullEntryData();
}

void Calendar::CreateBusinessLetter() {
    viroDa_->CreateBusinessLetter();
}

void Calendar::viewmnu_Click() {
    viroDa_->ViewPhoneLog();
}

void Calendar::PrintVirOda() {
    viroDa_->PrintVirOda();
}

void Calendar::SaveVirOda() {
    viroDa_->SaveVirOda();
}

void Calendar::ShowVirOdaSearch() {
    viroda::TextSearch::Open(viroDa_->Text4, findPosition_);
}

void Calendar::searchtxtmnu_Click() {
    viroda::TextSearch::Open(viroDa_->Text4, findPosition_);
}

// The print dialog and the reports reach the main window through this host; it
// looks the window up at each call, so it outlives any one main window.
namespace {

class CalendarPrintHost : public printing::PrintHost, public printing::EntryPageHost, public printing::EnvelopeHost {
public:
    void showPreferences() override {
        if (Calendar *c = Calendar::instance()) c->ShowPreferences();
    }
    books::ContactEntry selectedEntry() const override {
        return list() ? list()->selectedEntry() : books::ContactEntry();
    }
    QString bookFileName() const override {
        return Calendar::instance() ? Calendar::instance()->bookContext().CurrentBookFile : books::YellowBookFile;
    }
    QString listFontName() const override { return list() ? list()->font().family() : QString(); }
    double listFontSize() const override { return list() ? list()->font().pointSizeF() : 10; }
    int listTextColor() const override { return list() ? colors::ToBgr(list()->palette().color(QPalette::Text)) : 0; }
    void setStatus(const QString &text) override { Vesk::ShowHint(text); }
    void showPrinterIcon(bool shown) override {
        Calendar *c = Calendar::instance();
        if (!c) return;
        c->Image8->setVisible(shown);
        if (!shown) c->Shape10->hide();
    }
    void processEvents() override { QCoreApplication::processEvents(); }
    Vesk::PrintCancel &printCancel() override {
        // With no main window there is no icon to raise it.
        static Vesk::PrintCancel none;
        return Calendar::instance() ? Calendar::instance()->printCancel() : none;
    }
    void printMergeDocument(int book) override {
        if (Calendar *c = Calendar::instance()) viroda::PrintMergeDocument(c->viroDa().Text4, book, c->printCancel());
    }

private:
    static ContactListWidget *list() {
        return Calendar::instance() ? Calendar::instance()->phonebook().List1 : nullptr;
    }
};

CalendarPrintHost &PrintHost() {
    static CalendarPrintHost host;
    return host;
}

}  // namespace

void Calendar::ShowListingPrint() {
    printing::Form6::Open(PrintHost(), printing::PrintJob::Listing);
}

// The merge print of the VirOda letter: the print dialog in its small size, with
// only the book choice and its buttons; its print button runs the merge.
void Calendar::ShowMergePrint() {
    printing::Form6::Open(PrintHost(), printing::PrintJob::Merge);
}

void Calendar::PrintCurrentEntry() {
    printing::PrintCurrentEntry(PrintHost());
}

void Calendar::CreateEnvelope() {
    printing::Envelope::CreateEnvelope(PrintHost());
}

void Calendar::ShowReportPrint() {
    printing::Form6::Open(PrintHost(), printing::PrintJob::Report);
}

// The main toolbar's print button: the day's events while the planner's day view
// shows, else the listing while the contact list shows.
void Calendar::PrintPlannerOrList() {
    if (planner_->SSDay1->isVisibleTo(this)) {
        PrintDayEvents();
        return;
    }
    if (phonebook_->List1->isVisibleTo(this)) ShowListingPrint();
}

// The phonebook pane's dial commands.
void Calendar::DialPhoneNumber() {
    dialer_->DialEntryNumber(telephony::DialField::Home, phonebook_->List1->selectedEntry(), book_.CurrentBookFile);
}

void Calendar::DialWorkNumber() {
    dialer_->DialEntryNumber(telephony::DialField::Work, phonebook_->List1->selectedEntry(), book_.CurrentBookFile);
}

void Calendar::DialOtherNumber() {
    dialer_->DialEntryNumber(telephony::DialField::Other, phonebook_->List1->selectedEntry(), book_.CurrentBookFile);
}

// What is faxed is the VirOda text, whatever entry is selected.
void Calendar::FaxEntry() {
    Vesk::ShowHint(QStringLiteral("Please Wait."));
    telephony::Faxer::Open(
        [text = QPointer<QPlainTextEdit>(viroDa_->Text4)] { return text ? text->toPlainText() : QString(); });
}

namespace {

// What the import and export windows reach of the main window.
class CalendarExchange : public exchange::ExchangeHost {
public:
    QPointer<Calendar> window;
    void clearContactList() override {
        if (!window) return;
        window->phonebook().List1->clear();
        window->phonebook().Label17->setText(QString());
    }
    commondialog::CommonDialog &commonDialog() override { return window->CMDialog1; }
    planner::PlannerPane *plannerPane() override { return window ? &window->planner() : nullptr; }
};

exchange::ExchangeHost *ExchangeHostOf(Calendar *w) {
    static CalendarExchange host;
    host.window = w;
    return &host;
}

}  // namespace

void Calendar::ShowDataImport() {
    exchange::DataImport::Open(ExchangeHostOf(this));
}

void Calendar::importplanner_Click() {
    exchange::Form2::Open(ExchangeHostOf(this));
}

void Calendar::ExportAddressBook() {
    DATAIMP::ExportAddressBook(*ExchangeHostOf(this), book_.CurrentBook);
}

void Calendar::searchi_Click(int) {
    books::Form4::Open(book_);
}

void Calendar::SearchEntries() {
    books::Form4::Open(book_);
}

void Calendar::backupmnu_Click() {
    books::Form11::Open();
}

// The "Events for Today:" window places itself beside the main window. Kept
// hidden at start-up, it is not loaded: no sound and no minute refresh for a
// user who turned the digest off.
void Calendar::ShowEventsForToday(bool show) {
    reminders::Form8::SetAnchor(this);
    if (show) reminders::Form8::Open(reminders::Form8::OpenedBy::StartUp);
}

void Calendar::ShowLeftAlarms() {
    reminders::AlarmAlert::ShowLeftAlarms();
}

// The scheduling commands of the contact pop-up menu, each with the planner and
// the selected contact. A command waits for the time picker in a nested loop and
// may return after the window has closed, so nothing touches the window after the
// call.
void Calendar::runScheduleCommand(planner::ScheduleCommand command) {
    planner::RunScheduleCommand(
        command, {planner_.get(), [this] { Picture1_Click(0); }, [this] { return phonebook_->List1->selectedEntry(); },
                  this, [this] { return book_.CurrentBookFile; }});
}

void Calendar::schedmnu_Click() {
    runScheduleCommand(planner::ScheduleCommand::ScheduleMeeting);
}

void Calendar::meetmnu_Click() {
    runScheduleCommand(planner::ScheduleCommand::Meeting);
}

void Calendar::Callmnu_Click() {
    runScheduleCommand(planner::ScheduleCommand::Call);
}

void Calendar::lunchmnu_Click() {
    runScheduleCommand(planner::ScheduleCommand::Lunch);
}

void Calendar::dinmnu_Click() {
    runScheduleCommand(planner::ScheduleCommand::Dinner);
}

void Calendar::aptmnu_Click() {
    runScheduleCommand(planner::ScheduleCommand::Appointment);
}

void Calendar::vismnu_Click() {
    runScheduleCommand(planner::ScheduleCommand::Visit);
}

void Calendar::gomnu_Click() {
    runScheduleCommand(planner::ScheduleCommand::Go);
}

void Calendar::othmnu_Click() {
    runScheduleCommand(planner::ScheduleCommand::Other);
}

void Calendar::weekat_Click() {
    planner::WeekataGlance::Open(planner_->SSMonth1, this);
}

// Edit menu, fonts, printer set-up, preferences.
void Calendar::prints_Click() {
    shell::PrinterSetup(CMDialog1);
}

void Calendar::EditCut_Click() {
    shell::EditCut(focusWidget());
}

void Calendar::EditCopy_Click() {
    shell::EditCopy(focusWidget());
}

void Calendar::EditPaste_Click() {
    shell::EditPaste(focusWidget());
}

void Calendar::Setupmnu_Click() {
    ShowPreferences();
}

void Calendar::ShowPreferences() {
    Setup::Open();
}

void Calendar::ChoosePlannerOrListFont() {
    shell::ChoosePlannerOrListFont(CMDialog1, {planner_->Label1, planner_->SSDay1, phonebook_->List1});
}

void Calendar::ShowCalculator() {
    Calculator::Open();
}

void Calendar::ShowRunDialog() {
    Form5::Open();
}

void Calendar::ShowAbout() {
    ABOUT::ShowAboutBox();
}

void Calendar::abtmnu_Click() {
    ABOUT::ShowAboutBox();
}

void Calendar::TButtonEMail_Click() {
    Vesk::RunEMailProgram();
}

void Calendar::TButtonWebPage_Click() {
    Vesk::RunWebBrowser();
}

void Calendar::emailmnu_Click() {
    TButtonEMail_Click();
}

void Calendar::webmnu_Click() {
    TButtonWebPage_Click();
}

void Calendar::AddEntry() {
    books::AddEntry();
}

void Calendar::EditEntry() {
    books::EditEntry(*phonebook_);
}

void Calendar::DeleteEntry() {
    books::DeleteEntry(book_.CurrentBookFile, phonebook_->List1->selectedEntry(), *phonebook_);
}

void Calendar::totoday_Click() {
    planner_->GoToToday();
}

// Reminders: the alarm window acts on the day the planner's month view shows.
void Calendar::ShowAlarmWindow() {
    reminders::Alarm::Open(
        [month = QPointer<sscal::SSMonth>(planner_->SSMonth1)] { return month ? month->date() : QDate(); });
}

void Calendar::reptmnu_Click() {
    reminders::Form10::Open();
}

void Calendar::Timer3_Timer() {
    reminders::RunAlarmCheck();
}

void Calendar::ShowTaskManager() {
    reminders::Form3::Open();
}

void Calendar::ShowMarivex() {
    reminders::Form7::Open();
}

void Calendar::monthlytasks_Click() {
    reminders::Monthly::Open();
}

// The appointments of the day the day view shows, whichever pane is in front.
void Calendar::PrintDayEvents() {
    sscal::SSDay *day = planner_->SSDay1;
    day->finishEditing();
    reminders::DayEventsPage page;
    page.fontName = day->font().family();
    page.fontSize = day->font().pointSizeF();
    page.color = colors::ToBgr(day->foreColor());
    page.dateCaption = planner_->Label1->text();
    const sscal::SSTasks &tasks = day->Tasks();
    for (int i = 0; i < tasks.Count(); ++i) {
        const sscal::SSTask &t = tasks.Item(i);
        page.appointments.push_back(
            {reminders::AlarmTimeText(t.BeginTime()), reminders::AlarmTimeText(t.EndTime()), t.Text()});
    }
    reminders::PrintDayEvents(page);
}

}  // namespace shell
