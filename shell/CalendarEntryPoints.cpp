// Commands whose windows and routines belong to later work. Each is named as the
// rest of the program calls it and, for now, only notes that it ran, so the menus
// and toolbars already reach the right place.
#include "books/BookContext.h"
#include "books/Entries.h"
#include "books/EntryDelete.h"
#include "planner/PlannerPane.h"
#include "shell/ABOUT.h"
#include "shell/Calculator.h"
#include "shell/Calendar.h"
#include "shell/Form5.h"
#include "shell/HandOff.h"

void Calendar::entryPoint(const char *name) {
    entryPointCalls_ << QString::fromLatin1(name);
}

#define DORVANE_ENTRY_POINT(name) \
    void Calendar::name() {       \
        entryPoint(#name);        \
    }

// VirOda.
DORVANE_ENTRY_POINT(NewVirOda)
DORVANE_ENTRY_POINT(OpenTextFile)
DORVANE_ENTRY_POINT(SaveVirOda)
DORVANE_ENTRY_POINT(PrintVirOda)
DORVANE_ENTRY_POINT(ChooseVirOdaFont)
DORVANE_ENTRY_POINT(ShowVirOdaSearch)
DORVANE_ENTRY_POINT(InsertFullEntryData)
DORVANE_ENTRY_POINT(CreateBusinessLetter)
DORVANE_ENTRY_POINT(searchtxtmnu_Click)
DORVANE_ENTRY_POINT(viewmnu_Click)
DORVANE_ENTRY_POINT(MaximizeVirOda)
DORVANE_ENTRY_POINT(RestoreVirOda)
// Edit menu, fonts, printer set-up, preferences.
DORVANE_ENTRY_POINT(prints_Click)
DORVANE_ENTRY_POINT(EditCut_Click)
DORVANE_ENTRY_POINT(EditCopy_Click)
DORVANE_ENTRY_POINT(EditPaste_Click)
DORVANE_ENTRY_POINT(Setupmnu_Click)
DORVANE_ENTRY_POINT(ShowPreferences)
DORVANE_ENTRY_POINT(ChoosePlannerOrListFont)
// Planner and reminders.
DORVANE_ENTRY_POINT(PrintDayEvents)
DORVANE_ENTRY_POINT(ShowMarivex)
DORVANE_ENTRY_POINT(weekat_Click)
DORVANE_ENTRY_POINT(importplanner_Click)
DORVANE_ENTRY_POINT(ShowAlarmWindow)
DORVANE_ENTRY_POINT(ShowTaskManager)
DORVANE_ENTRY_POINT(reptmnu_Click)
DORVANE_ENTRY_POINT(monthlytasks_Click)
// Phonebook commands.
DORVANE_ENTRY_POINT(PrintCurrentEntry)
DORVANE_ENTRY_POINT(ShowListingPrint)
DORVANE_ENTRY_POINT(ShowReportPrint)
DORVANE_ENTRY_POINT(DialPhoneNumber)
DORVANE_ENTRY_POINT(DialWorkNumber)
DORVANE_ENTRY_POINT(DialOtherNumber)
DORVANE_ENTRY_POINT(FaxEntry)
DORVANE_ENTRY_POINT(ExportAddressBook)
DORVANE_ENTRY_POINT(SearchEntries)
DORVANE_ENTRY_POINT(CreateEnvelope)
DORVANE_ENTRY_POINT(ShowDataImport)
DORVANE_ENTRY_POINT(ShowMergePrint)
DORVANE_ENTRY_POINT(backupmnu_Click)
// Tools.
DORVANE_ENTRY_POINT(PrintPlannerOrList)

void Calendar::searchi_Click(int) {
    entryPoint("searchi_Click");
}

// The "Events for Today:" window is loaded in every case (its list and sound run
// even while hidden) and shown only when asked.
void Calendar::ShowEventsForToday(bool show) {
    entryPoint(show ? "ShowEventsForToday(shown)" : "ShowEventsForToday(hidden)");
}

// The scheduling commands bring the planner to the front before they ask for a time.
#define DORVANE_SCHEDULE(name) \
    void Calendar::name() {    \
        Picture1_Click(0);     \
        entryPoint(#name);     \
    }
DORVANE_SCHEDULE(schedmnu_Click)
DORVANE_SCHEDULE(meetmnu_Click)
DORVANE_SCHEDULE(Callmnu_Click)
DORVANE_SCHEDULE(lunchmnu_Click)
DORVANE_SCHEDULE(dinmnu_Click)
DORVANE_SCHEDULE(aptmnu_Click)
DORVANE_SCHEDULE(vismnu_Click)
DORVANE_SCHEDULE(gomnu_Click)
DORVANE_SCHEDULE(othmnu_Click)

// Commands whose windows exist. Each still notes that it ran, like the entry
// points above, so a test can tell which command a menu item or button reached.
void Calendar::ShowCalculator() {
    entryPoint("ShowCalculator");
    Calculator::Open();
}

void Calendar::ShowRunDialog() {
    entryPoint("ShowRunDialog");
    Form5::Open();
}

void Calendar::ShowAbout() {
    entryPoint("ShowAbout");
    ABOUT::ShowAboutBox();
}

void Calendar::abtmnu_Click() {
    entryPoint("abtmnu_Click");
    ABOUT::ShowAboutBox();
}

void Calendar::TButtonEMail_Click() {
    entryPoint("TButtonEMail_Click");
    Vesk::RunEMailProgram();
}

void Calendar::TButtonWebPage_Click() {
    entryPoint("TButtonWebPage_Click");
    Vesk::RunWebBrowser();
}

void Calendar::emailmnu_Click() {
    entryPoint("emailmnu_Click");
    TButtonEMail_Click();
}

void Calendar::webmnu_Click() {
    entryPoint("webmnu_Click");
    TButtonWebPage_Click();
}

void Calendar::AddEntry() {
    entryPoint("AddEntry");
    Vesk::AddEntry();
}

void Calendar::EditEntry() {
    entryPoint("EditEntry");
    Vesk::EditEntry(*this);
}

void Calendar::DeleteEntry() {
    entryPoint("DeleteEntry");
    Vesk::DeleteEntry(Vesk::CurrentBookFile, List1->text(), *this);
}

void Calendar::totoday_Click() {
    entryPoint("totoday_Click");
    Vesk::totoday_Click(plannerControls());
}
