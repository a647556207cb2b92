// The main window's commands that open the tool windows of the subsystems and run
// their routines, each named as the rest of the program calls it. Every command
// notes its name in entryPointCalls() as it runs.
#include "books/AddForm.h"
#include <QCoreApplication>
#include "books/Form11.h"
#include "books/Form4.h"
#include "books/rules/BookContext.h"
#include "books/rules/Entries.h"
#include "books/rules/EntryDelete.h"
#include "common/HandOff.h"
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
#include "common/StatusHint.h"
#include "telephony/CallerIdentification.h"
#include "telephony/Faxer.h"
#include "telephony/TelephonyLine.h"
#include "viroda/TextSearch.h"
#include "viroda/ViroDaPane.h"

#include <QPlainTextEdit>
#include <QPointer>

bool Calendar::entryPoint(const char *name) {
    entryPointCalls_ << QString::fromLatin1(name);
    return !recordCommandsOnly_;
}

#define DORVANE_ENTRY_POINT(name) \
    void Calendar::name() {       \
        entryPoint(#name);        \
    }

// VirOda: the pane's commands over the main window's controls.
Vesk::ViroDaControls Calendar::viroDaControls() {
    Vesk::ViroDaControls c;
    c.Window = this;
    c.Text4 = Text4;
    c.Label4 = Label4;
    c.PictureMax = PictureMax;
    c.PictureMin = PictureMin;
    c.Command1 = Command1;
    c.List1 = List1;
    c.Command26 = Command26;
    c.Command5 = Command5;
    c.Picture4 = Picture4;
    c.CMDialog1 = &CMDialog1;
    c.ContactLine = [this] { return List1->text(); };
    return c;
}

#define DORVANE_VIRODA(name)            \
    void Calendar::name() {             \
        if (!entryPoint(#name)) return; \
        Vesk::name(viroDaControls());   \
    }
DORVANE_VIRODA(NewVirOda)
DORVANE_VIRODA(OpenTextFile)
DORVANE_VIRODA(ChooseVirOdaFont)
DORVANE_VIRODA(InsertFullEntryData)
DORVANE_VIRODA(CreateBusinessLetter)
DORVANE_VIRODA(viewmnu_Click)
DORVANE_VIRODA(MaximizeVirOda)
DORVANE_VIRODA(RestoreVirOda)
DORVANE_VIRODA(PrintVirOda)

void Calendar::SaveVirOda() {
    if (!entryPoint("SaveVirOda")) return;
    Vesk::SaveVirOda(viroDaControls());
}

void Calendar::ShowVirOdaSearch() {
    if (!entryPoint("ShowVirOdaSearch")) return;
    TextSearch::Open(Text4);
}

void Calendar::searchtxtmnu_Click() {
    if (!entryPoint("searchtxtmnu_Click")) return;
    TextSearch::Open(Text4);
}

void Calendar::Text4_DragDrop(const QString &value, const QString &toDoLine) {
    if (!entryPoint("Text4_DragDrop")) return;
    Vesk::Text4_DragDrop(viroDaControls(), value, toDoLine);
}

// Planner and reminders.
DORVANE_ENTRY_POINT(ShowMergePrint)

// The print dialog and the reports reach the main window through this host; it
// looks the window up at each call, so it outlives any one main window.
namespace {

class CalendarPrintHost : public printing::PrintHost, public printing::EntryPageHost, public printing::EnvelopeHost {
public:
    void showPreferences() override {
        if (Calendar *c = Calendar::instance()) c->ShowPreferences();
    }
    QString selectedLine() const override {
        return Calendar::instance() ? Calendar::instance()->List1->text() : QString();
    }
    QString bookFileName() const override { return Vesk::CurrentBookFile; }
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
    void printMergeDocument() override {
        if (Calendar *c = Calendar::instance()) c->ShowMergePrint();
    }

private:
    static QListWidget *list() { return Calendar::instance() ? Calendar::instance()->List1 : nullptr; }
};

CalendarPrintHost &PrintHost() {
    static CalendarPrintHost host;
    return host;
}

}  // namespace

void Calendar::ShowListingPrint() {
    if (!entryPoint("ShowListingPrint")) return;
    Vesk::ListingMode = 1;
    Form6::Open(PrintHost());
}

void Calendar::PrintCurrentEntry() {
    if (!entryPoint("PrintCurrentEntry")) return;
    printing::PrintCurrentEntry(PrintHost());
}

void Calendar::CreateEnvelope() {
    if (!entryPoint("CreateEnvelope")) return;
    Envelope::CreateEnvelope(PrintHost());
}

void Calendar::ShowReportPrint() {
    if (!entryPoint("ShowReportPrint")) return;
    Vesk::ReportMode = 1;
    Form6::Open(PrintHost());
}

// The main toolbar's print button: the day's events while the planner's day view
// shows, else the listing while the contact list shows.
void Calendar::PrintPlannerOrList() {
    if (!entryPoint("PrintPlannerOrList")) return;
    if (SSDay1->isVisibleTo(this)) {
        PrintDayEvents();
        return;
    }
    if (List1->isVisibleTo(this)) ShowListingPrint();
}

// The phonebook pane's dial commands and the caller-ID set-up.
void Calendar::DialPhoneNumber() {
    if (!entryPoint("DialPhoneNumber")) return;
    Vesk::DialEntryNumber(dialerControls(), Vesk::DialField::Home, List1->text(), Vesk::CurrentBookFile);
}

void Calendar::DialWorkNumber() {
    if (!entryPoint("DialWorkNumber")) return;
    Vesk::DialEntryNumber(dialerControls(), Vesk::DialField::Work, List1->text(), Vesk::CurrentBookFile);
}

void Calendar::DialOtherNumber() {
    if (!entryPoint("DialOtherNumber")) return;
    Vesk::DialEntryNumber(dialerControls(), Vesk::DialField::Other, List1->text(), Vesk::CurrentBookFile);
}

void Calendar::InitCallerID() {
    Vesk::InitCallerID(MSComm2, Timer4);
}

void Calendar::MSComm2_OnComm() {
    Timer4_Timer();
}

// The caller-ID set-up port is not read here: the telephony line reads callers.
void Calendar::Timer4_Timer() {}

void Calendar::etLine1_OnCallerID() {
    Vesk::CallerIdentified(etLine1->CallerIDNumber());
}

// What is faxed is the VirOda text, whatever entry is selected.
void Calendar::FaxEntry() {
    if (!entryPoint("FaxEntry")) return;
    Vesk::ShowHint(QStringLiteral("Please Wait."));
    Faxer::Open([text = QPointer<QPlainTextEdit>(Text4)] { return text ? text->toPlainText() : QString(); });
}

namespace {

// What the import and export windows reach of the main window.
class CalendarExchange : public DATAIMP::ExchangeHost {
public:
    QPointer<Calendar> window;
    void clearContactList() override {
        if (!window) return;
        window->List1->clear();
        window->Label17->setText(QString());
    }
    commondialog::CommonDialog &commonDialog() override { return window->CMDialog1; }
    PlannerControls plannerControls() override { return window ? window->plannerControls() : PlannerControls{}; }
};

DATAIMP::ExchangeHost *ExchangeHostOf(Calendar *w) {
    static CalendarExchange host;
    host.window = w;
    return &host;
}

}  // namespace

void Calendar::ShowDataImport() {
    if (!entryPoint("ShowDataImport")) return;
    DataImport::Open(ExchangeHostOf(this));
}

void Calendar::importplanner_Click() {
    if (!entryPoint("importplanner_Click")) return;
    Form2::Open(ExchangeHostOf(this));
}

void Calendar::ExportAddressBook() {
    if (!entryPoint("ExportAddressBook")) return;
    DATAIMP::ExportAddressBook(*ExchangeHostOf(this));
}

void Calendar::searchi_Click(int) {
    if (!entryPoint("searchi_Click")) return;
    Form4::Open();
}

void Calendar::SearchEntries() {
    if (!entryPoint("SearchEntries")) return;
    Form4::Open();
}

void Calendar::backupmnu_Click() {
    if (!entryPoint("backupmnu_Click")) return;
    Form11::Open();
}

// The "Events for Today:" window places itself beside the main window. Kept
// hidden at start-up, it is not loaded: no sound and no minute refresh for a
// user who turned the digest off.
void Calendar::ShowEventsForToday(bool show) {
    if (!entryPoint(show ? "ShowEventsForToday(shown)" : "ShowEventsForToday(hidden)")) return;
    Form8::SetAnchor(this);
    if (show) Form8::Open(true);
}

// The scheduling commands of the contact pop-up menu. A command waits for the time
// picker in a nested loop and may return after the window has closed, so nothing
// touches the window after the call.
#define DORVANE_SCHEDULE(name, command)                                                                             \
    void Calendar::name() {                                                                                         \
        if (!entryPoint(#name)) return;                                                                             \
        Vesk::RunScheduleCommand(Vesk::ScheduleCommand::command, {plannerControls(), [this] { Picture1_Click(0); }, \
                                                                  [this] { return List1->text(); }, this});         \
    }
DORVANE_SCHEDULE(schedmnu_Click, ScheduleMeeting)
DORVANE_SCHEDULE(meetmnu_Click, Meeting)
DORVANE_SCHEDULE(Callmnu_Click, Call)
DORVANE_SCHEDULE(lunchmnu_Click, Lunch)
DORVANE_SCHEDULE(dinmnu_Click, Dinner)
DORVANE_SCHEDULE(aptmnu_Click, Appointment)
DORVANE_SCHEDULE(vismnu_Click, Visit)
DORVANE_SCHEDULE(gomnu_Click, Go)
DORVANE_SCHEDULE(othmnu_Click, Other)

void Calendar::weekat_Click() {
    if (!entryPoint("weekat_Click")) return;
    WeekataGlance::Open(SSMonth1, this);
}

// Edit menu, fonts, printer set-up, preferences.
void Calendar::prints_Click() {
    if (!entryPoint("prints_Click")) return;
    Vesk::PrinterSetup(CMDialog1);
}

void Calendar::EditCut_Click() {
    if (!entryPoint("EditCut_Click")) return;
    Vesk::EditCut(focusWidget());
}

void Calendar::EditCopy_Click() {
    if (!entryPoint("EditCopy_Click")) return;
    Vesk::EditCopy(focusWidget());
}

void Calendar::EditPaste_Click() {
    if (!entryPoint("EditPaste_Click")) return;
    Vesk::EditPaste(focusWidget());
}

void Calendar::Setupmnu_Click() {
    if (!entryPoint("Setupmnu_Click")) return;
    ShowPreferences();
}

void Calendar::ShowPreferences() {
    if (!entryPoint("ShowPreferences")) return;
    Setup::Open();
}

void Calendar::ChoosePlannerOrListFont() {
    if (!entryPoint("ChoosePlannerOrListFont")) return;
    Vesk::ChoosePlannerOrListFont(CMDialog1, {Label1, SSDay1, List1});
}

// Commands whose windows exist. Each still notes that it ran, like the entry
// points above, so a test can tell which command a menu item or button reached.
void Calendar::ShowCalculator() {
    if (!entryPoint("ShowCalculator")) return;
    Calculator::Open();
}

void Calendar::ShowRunDialog() {
    if (!entryPoint("ShowRunDialog")) return;
    Form5::Open();
}

void Calendar::ShowAbout() {
    if (!entryPoint("ShowAbout")) return;
    ABOUT::ShowAboutBox();
}

void Calendar::abtmnu_Click() {
    if (!entryPoint("abtmnu_Click")) return;
    ABOUT::ShowAboutBox();
}

void Calendar::TButtonEMail_Click() {
    if (!entryPoint("TButtonEMail_Click")) return;
    Vesk::RunEMailProgram();
}

void Calendar::TButtonWebPage_Click() {
    if (!entryPoint("TButtonWebPage_Click")) return;
    Vesk::RunWebBrowser();
}

void Calendar::emailmnu_Click() {
    TButtonEMail_Click();
}

void Calendar::webmnu_Click() {
    TButtonWebPage_Click();
}

void Calendar::AddEntry() {
    if (!entryPoint("AddEntry")) return;
    Vesk::AddEntry();
}

void Calendar::EditEntry() {
    if (!entryPoint("EditEntry")) return;
    Vesk::EditEntry(*this);
}

void Calendar::DeleteEntry() {
    if (!entryPoint("DeleteEntry")) return;
    Vesk::DeleteEntry(Vesk::CurrentBookFile, List1->text(), *this);
}

void Calendar::totoday_Click() {
    if (!entryPoint("totoday_Click")) return;
    Vesk::totoday_Click(plannerControls());
}

// Reminders: the alarm window acts on the day the planner's month view shows.
void Calendar::ShowAlarmWindow() {
    if (!entryPoint("ShowAlarmWindow")) return;
    Alarm::Open([month = QPointer<SSMonth>(SSMonth1)] { return month ? month->date() : QDate(); });
}

void Calendar::reptmnu_Click() {
    if (!entryPoint("reptmnu_Click")) return;
    Form10::Open();
}

void Calendar::Timer3_Timer() {
    Vesk::RunAlarmCheck();
}

void Calendar::ShowTaskManager() {
    if (!entryPoint("ShowTaskManager")) return;
    Form3::Open();
}

void Calendar::ShowMarivex() {
    if (!entryPoint("ShowMarivex")) return;
    Form7::Open();
}

void Calendar::monthlytasks_Click() {
    if (!entryPoint("monthlytasks_Click")) return;
    Monthly::Open();
}

// The appointments of the day the day view shows, whichever pane is in front.
void Calendar::PrintDayEvents() {
    if (!entryPoint("PrintDayEvents")) return;
    SSDay1->finishEditing();
    Vesk::DayEventsPage page;
    page.fontName = SSDay1->font().family();
    page.fontSize = SSDay1->font().pointSizeF();
    page.color = colors::ToBgr(SSDay1->foreColor());
    page.dateCaption = Label1->text();
    const SSTasks &tasks = SSDay1->Tasks();
    for (int i = 0; i < tasks.Count(); ++i) {
        const SSTask &t = tasks.Item(i);
        page.appointments.push_back({Vesk::AlarmTimeText(t.BeginTime()), Vesk::AlarmTimeText(t.EndTime()), t.Text()});
    }
    Vesk::PrintDayEvents(page);
}
