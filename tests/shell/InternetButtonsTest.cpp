// The E-Mail and Web buttons of the main toolbar and of the phonebook as a new
// user meets them: before the first Apply they hand over as the Preferences
// show the setting, and with no program named they say which box to fill.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "CalendarHarness.h"
#include "common/HandOff.h"
#include "shell/Setup.h"
#include "tests/testsupport/BookFixtures.h"

using harness::CalendarHarness;
using shell::Calendar;
using testsupport::RecordingLauncher;

namespace internetbuttonstest {

QToolButton *ToolbarButton(Calendar &w, const char *key) {
    for (QAction *a : w.MainToolbar->actions())
        if (a->property("key").toString() == QLatin1String(key))
            return qobject_cast<QToolButton *>(w.MainToolbar->widgetForAction(a));
    return nullptr;
}

TEST(InternetButtons, OnANewInstallationTheToolbarButtonsOpenThroughTheDesktopAsThePreferencesShow) {
    CalendarHarness h;
    // Nothing was ever applied: the key is not in the store.
    Vesk::DeleteSettingValue(Vesk::HKEY_LOCAL_MACHINE, QStringLiteral("IEEnhanced"));
    Calendar &w = h.start();
    h.launches.clear();
    QToolButton *email = ToolbarButton(w, "EMail");
    QToolButton *web = ToolbarButton(w, "WebPage");
    ASSERT_TRUE(email && web);
    QTest::mouseClick(email, Qt::LeftButton);
    QTest::mouseClick(web, Qt::LeftButton);
    ASSERT_EQ(h.launches.calls().size(), 2u);
    EXPECT_EQ(h.launches.calls()[0].kind, RecordingLauncher::Call::Url);
    EXPECT_EQ(h.launches.calls()[0].url.toString(), QStringLiteral("mailto:"));
    EXPECT_EQ(h.launches.calls()[1].kind, RecordingLauncher::Call::Url);
    EXPECT_EQ(h.launches.calls()[1].url, QUrl(Vesk::HomePageAddress()));
    EXPECT_TRUE(h.boxes.shown().empty());

    // The Preferences show the box ticked and the program pickers greyed: what
    // the buttons did.
    shell::Setup *prefs = shell::Setup::Open();
    EXPECT_TRUE(prefs->Check6->isChecked());
    EXPECT_FALSE(prefs->Command8->isEnabled());
    EXPECT_FALSE(prefs->Command13->isEnabled());
    delete prefs;
}

// The entry's own buttons in program mode with no program named: the user is
// told which box of the Preferences to fill, and nothing is started.
TEST(InternetButtons, WithNoProgramNamedTheEntrysButtonsSayWhichBoxToFill) {
    CalendarHarness h;
    CalendarHarness::set(QStringLiteral("IEEnhanced"), QStringLiteral("NO"));
    auto ann = testsupport::With(testsupport::Person(QStringLiteral("Adams"), QStringLiteral("Ann")),
                                 books::Field::EMailAddress, QStringLiteral("ann@acme.example"));
    ann = testsupport::With(ann, books::Field::WebPage, QStringLiteral("www.acme.example"));
    testsupport::WriteBook(h.yellowPath(), {ann});
    Calendar &w = h.start();
    w.Picture1_Click(1);  // the phonebook pane
    w.phonebook().List1->setCurrentRow(0);
    h.launches.clear();
    struct Case {
        const char *button;
        QPushButton *shell::PhonebookPane::*control;
        QString told;
    } cases[] = {
        {"E-Mail", &shell::PhonebookPane::Command3,
         QStringLiteral("Could not open an e-mail message to \"ann@acme.example\".\n\nNo e-mail program is named in "
                        "Setup. Fill in \"Your E-Mail Reader\" on the Internet page of Edit, Setup Preferences, or "
                        "tick \"Use Internet Settings from Control Panel\" there to let the desktop open it.")},
        {"Web", &shell::PhonebookPane::Command4,
         QStringLiteral("Could not open the web page \"http://www.acme.example\".\n\nNo web browser is named in "
                        "Setup. Fill in \"Your Web Browser:\" on the Internet page of Edit, Setup Preferences, or "
                        "tick \"Use Internet Settings from Control Panel\" there to let the desktop open it.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        const size_t before = h.boxes.shown().size();
        h.boxes.answer(dialogs::vbOK);
        QTest::mouseClick(w.phonebook().*c.control, Qt::LeftButton);
        ASSERT_EQ(h.boxes.shown().size(), before + 1);
        EXPECT_EQ(h.boxes.shown().back().text, c.told);
        EXPECT_EQ(h.boxes.shown().back().icon(), dialogs::vbExclamation);
    }
    EXPECT_TRUE(h.launches.calls().empty());
}

}  // namespace internetbuttonstest
