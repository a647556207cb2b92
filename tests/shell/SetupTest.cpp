/*
 * Tests for the shell::Setup preferences window, driven through its widgets much as a user would,
 * with settings written and read through the Vesk store. The fixture swaps the help and sound
 * backends for recorders and installs an empty preference-targets provider before any test opens
 * the window, and it scripts message boxes and file pickers. Tests reach the one window through
 * Setup::Open and Setup::Existing, seed the store with set and check what was written with get.
 * TearDown deletes any window still open before it restores the backends and clears the provider,
 * so no window outlives the recorders it used.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "common/Vesk.h"
#include "platform/files/Paths.h"
#include "platform/help/Help.h"
#include "platform/sound/Sound.h"
#include "shell/Setup.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/ScriptedCommonDialog.h"
#include "tests/testsupport/TestSupport.h"

using testsupport::ScriptedCommonDialog;

namespace {

// Fixture shared by every test below; its members are built before SetUp runs and destroyed after
// TearDown, so the TempHome and the scripted dialogs span the whole test, window included.
class SetupDialog : public ::testing::Test {
protected:
    // The data folder is ensured first, while the fixture's TempHome is already in place, and the
    // backends are swapped before any test calls Setup::Open.
    void SetUp() override {
        paths::EnsureDataFolder();
        // The raw pointer is taken before ownership moves into the backend; it stays usable only
        // while this recorder is the installed backend, which lasts until TearDown puts the
        // previous one back.
        auto helpRecorder = std::make_unique<help::Recorder>();
        helpSeen = helpRecorder.get();
        previousHelp = help::SetBackend(std::move(helpRecorder));
        auto soundRecorder = std::make_unique<sound::Recorder>();
        soundHeard = soundRecorder.get();
        previousSound = sound::SetBackend(std::move(soundRecorder));
        // An empty PreferenceTargets list means the window never depends on targets from outside
        // the test.
        shell::Setup::SetTargetsProvider([] { return shell::PreferenceTargets{}; });
    }
    // The window is deleted while the recorders are still installed, and deleting is harmless when
    // a test already destroyed it and Existing() gives null; only then are the provider and the
    // saved backends put back.
    void TearDown() override {
        delete shell::Setup::Existing();
        shell::Setup::SetTargetsProvider(nullptr);
        help::SetBackend(std::move(previousHelp));
        sound::SetBackend(std::move(previousSound));
    }
    // Seeds the store as a REG_SZ string under the key with an empty second argument, the form the
    // window reads back when it opens.
    static void set(const QString &key, const QString &value) {
        Vesk::SetSettingValue(key, QString(), value, Vesk::REG_SZ);
    }
    // Reads the key from HKEY_LOCAL_MACHINE with an empty default, so an empty result is how the
    // tests tell that nothing was written.
    static QString get(const QString &key) { return Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, key, {}); }
    // Flushes only pending deferred deletions, so a window closed through deleteLater is really
    // gone before Existing() is checked.
    static void gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Gives 1 to 8 for the one ticked COM option, 0 when none is ticked and -1 when more than one
    // is; with options 3 and 5 ticked it goes 0, then 3, then -1, and a third tick leaves -1
    // because -1 is non-zero.
    static int selectedComPort(const shell::Setup &s) {
        int selected = 0;
        for (int i = 0; i < 8; ++i)
            if (s.ComOptions[i]->isChecked()) selected = selected ? -1 : i + 1;
        return selected;
    }

    // Constructed before SetUp, so EnsureDataFolder and every Open in the test work inside this
    // home.
    testsupport::TempHome home;
    // Scripted message boxes; a test can check through shown() that no box appeared.
    testsupport::ScriptedDialogs boxes;
    // Scripted file dialog: each click on a picker button takes the next queued answer or cancel,
    // and the request it got is kept for inspection.
    ScriptedCommonDialog pickers;
    help::Recorder *helpSeen = nullptr;
    sound::Recorder *soundHeard = nullptr;
    // The backends that were installed before SetUp, held here only so TearDown can restore them.
    std::unique_ptr<help::Backend> previousHelp;
    std::unique_ptr<sound::Backend> previousSound;
};

}  // namespace

// Opening against an empty store must show the built-in defaults on every page and write nothing.
TEST_F(SetupDialog, EmptyStoreShowsTheDefaults) {
    shell::Setup *s = shell::Setup::Open();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Preferences..."));
    // Only the first of the five pages is visible when the window opens.
    EXPECT_EQ(s->TabStrip1->currentIndex(), 0);
    EXPECT_FALSE(s->Pages[0]->isHidden());
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(s->Pages[i]->isHidden()) << i;

    // With no ComPort stored, exactly COM1 is ticked.
    EXPECT_EQ(selectedComPort(*s), 1);
    EXPECT_TRUE(s->Option9->isChecked());
    EXPECT_FALSE(s->Option10->isChecked());
    EXPECT_EQ(s->Text5->text(), QString());
    EXPECT_EQ(s->Text1->text(), QString());  // never the design text "ATZ"
    EXPECT_EQ(s->Text9->text(), QString());
    EXPECT_FALSE(s->Check3->isChecked());
    EXPECT_FALSE(s->Check5->isChecked());
    // The dialer is the only path box with a non-empty default.
    EXPECT_EQ(s->Text14->text(), QStringLiteral("/usr/bin/dialer.exe"));

    // The three folder boxes start empty and disabled; they are filled only through the folder
    // picker buttons tried in FolderPickerSetsAndClearsThePaths.
    for (QLineEdit *path : {s->Text4, s->Text7, s->Text15}) {
        EXPECT_EQ(path->text(), QString());
        EXPECT_FALSE(path->isEnabled());
    }

    // The planner defaults to the hours 00 to 23 and 03 reminder days, each shown as two digits.
    EXPECT_EQ(s->Label27->text(), QStringLiteral("00"));
    EXPECT_EQ(s->Label28->text(), QStringLiteral("23"));
    EXPECT_EQ(s->Text10->text(), QString());
    EXPECT_FALSE(s->Check8->isChecked());
    EXPECT_TRUE(s->Check2->isChecked());
    EXPECT_EQ(s->Label11->text(), QStringLiteral("03"));
    EXPECT_TRUE(s->Check10->isChecked());
    EXPECT_FALSE(s->Check7->isChecked());
    EXPECT_TRUE(s->Option13->isChecked());
    EXPECT_FALSE(s->Check9->isChecked());

    EXPECT_EQ(s->Text3->text(), QString());
    EXPECT_EQ(s->Text2->text(), QString());
    EXPECT_EQ(s->Text6->text(), QString());
    EXPECT_FALSE(s->Check4->isChecked());
    EXPECT_TRUE(s->Check1->isChecked());

    // With Check6 ticked, the browser and mailer picker buttons and the Text12 box are disabled;
    // the "no in lower case" case shows that unticking it enables them.
    EXPECT_TRUE(s->Check6->isChecked());
    EXPECT_FALSE(s->Command8->isEnabled());
    EXPECT_FALSE(s->Command13->isEnabled());
    EXPECT_FALSE(s->Text12->isEnabled());
    // The browser and mailer paths are read-only, so they change only through their pickers.
    EXPECT_TRUE(s->Text8->isReadOnly());
    EXPECT_TRUE(s->Text11->isReadOnly());
    EXPECT_EQ(s->Text12->text(), QStringLiteral("/n"));
    EXPECT_EQ(s->Text13->text(), QStringLiteral("+ recipient you click"));
    EXPECT_EQ(s->Text8->text(), QString());
    EXPECT_EQ(s->Text11->text(), QString());

    // The local area code box accepts at most three characters.
    EXPECT_EQ(s->Text9->maxLength(), 3);
    for (QPushButton *b : {s->Command1, s->Command2, s->Command3}) EXPECT_FALSE(b->isDefault());
    // Nothing is written by looking.
    EXPECT_EQ(get(QStringLiteral("EventDays")), QString());
}

// Each case seeds the store, opens a new window and checks how the stored words were read,
// including padding, letter case, out-of-range numbers and unknown words.
TEST_F(SetupDialog, StoredValuesAreReadWithoutRegardToCaseOrBlanks) {
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, const char *>> stored;
        std::function<void(const shell::Setup &)> check;
    };
    // Worked values: days 0 gives the default 03, 45 is held at the bar's top of 20 and -4 shows
    // 01; an end of 0 shows 23; " 7.6 hours" rounds to 08; COM9 ticks no option at all.
    const Case cases[] = {
        {"days 05", {{"EventDays", "05"}}, [](const shell::Setup &s) { EXPECT_EQ(s.Label11->text(), "05"); }},
        {"days 0 is the default",
         {{"EventDays", "0"}},
         [](const shell::Setup &s) { EXPECT_EQ(s.Label11->text(), "03"); }},
        {"days beyond the bar",
         {{"EventDays", "45"}},
         [](const shell::Setup &s) { EXPECT_EQ(s.Label11->text(), "20"); }},
        {"negative days", {{"EventDays", "-4"}}, [](const shell::Setup &s) { EXPECT_EQ(s.Label11->text(), "01"); }},
        {"end 0 is 23", {{"PlannerEnd", "0"}}, [](const shell::Setup &s) { EXPECT_EQ(s.Label28->text(), "23"); }},
        {"start 00", {{"PlannerStart", "00"}}, [](const shell::Setup &s) { EXPECT_EQ(s.Label27->text(), "00"); }},
        {"start rounded",
         {{"PlannerStart", " 7.6 hours"}},
         [](const shell::Setup &s) { EXPECT_EQ(s.Label27->text(), "08"); }},
        {"hours",
         {{"PlannerStart", "08"}, {"PlannerEnd", "17"}},
         [](const shell::Setup &s) {
             // The end hour is shown on the label and also set on its scroll bar.
             EXPECT_EQ(s.Label27->text(), "08");
             EXPECT_EQ(s.Label28->text(), "17");
             EXPECT_EQ(s.VScroll2->value(), 17);
         }},
        {"com3 in lower case",
         {{"ComPort", "  com3 "}},
         [](const shell::Setup &s) { EXPECT_EQ(selectedComPort(s), 3); }},
        {"COM8", {{"ComPort", "COM8"}}, [](const shell::Setup &s) { EXPECT_EQ(selectedComPort(s), 8); }},
        {"unknown port", {{"ComPort", "COM9"}}, [](const shell::Setup &s) { EXPECT_EQ(selectedComPort(s), 0); }},
        {"pulse",
         {{"ComType", "pulse"}},
         [](const shell::Setup &s) {
             // The two phone types are exclusive: "pulse" ticks Option10 and clears Option9.
             EXPECT_TRUE(s.Option10->isChecked());
             EXPECT_FALSE(s.Option9->isChecked());
         }},
        {"unknown phone type",
         {{"ComType", "rotary"}},
         [](const shell::Setup &s) {
             // An unknown phone type leaves both options clear rather than falling back to tone.
             EXPECT_FALSE(s.Option9->isChecked());
             EXPECT_FALSE(s.Option10->isChecked());
         }},
        {"no in lower case",
         {{"IEEnhanced", " no"}},
         [](const shell::Setup &s) {
             // " no" in any case unticks Check6 and so enables the browser and mailer pickers and
             // Text12; "maybe" also unticks it.
             EXPECT_FALSE(s.Check6->isChecked());
             EXPECT_TRUE(s.Command8->isEnabled());
             EXPECT_TRUE(s.Command13->isEnabled());
             EXPECT_TRUE(s.Text12->isEnabled());
         }},
        {"odd IE value", {{"IEEnhanced", "maybe"}}, [](const shell::Setup &s) { EXPECT_FALSE(s.Check6->isChecked()); }},
        {"left envelope",
         {{"EnvelopePrinting", "left "}},
         [](const shell::Setup &s) { EXPECT_TRUE(s.Option11->isChecked()); }},
        {"right envelope",
         {{"EnvelopePrinting", "Right"}},
         [](const shell::Setup &s) { EXPECT_TRUE(s.Option12->isChecked()); }},
        {"odd envelope",
         {{"EnvelopePrinting", "diagonal"}},
         [](const shell::Setup &s) { EXPECT_TRUE(s.Option13->isChecked()); }},
        {"top", {{"EnvTop", "on"}}, [](const shell::Setup &s) { EXPECT_TRUE(s.Check9->isChecked()); }},
        {"odd check values",
         {{"EventStart", "yes"}, {"Header", "2"}, {"LetterTel", "x"}},
         [](const shell::Setup &s) {
             // These boxes are ticked by default, yet "yes", "2" and "x" each leave them clear.
             EXPECT_FALSE(s.Check2->isChecked());
             EXPECT_FALSE(s.Check10->isChecked());
             EXPECT_FALSE(s.Check1->isChecked());
         }},
        {"ticked and cleared",
         {{"Wordwrap", " 1 "},
          {"KeepDoc", "1"},
          {"Header", "0"},
          {"EventStart", "0"},
          {"LogPhone", "1"},
          {"CallerID", "on"},
          {"LetterTel", "0"},
          {"LetterTab", "1"}},
         [](const shell::Setup &s) {
             // Padding around "1" is ignored, and "on" also ticks a box.
             EXPECT_TRUE(s.Check7->isChecked());
             EXPECT_TRUE(s.Check8->isChecked());
             EXPECT_FALSE(s.Check10->isChecked());
             EXPECT_FALSE(s.Check2->isChecked());
             EXPECT_TRUE(s.Check3->isChecked());
             EXPECT_TRUE(s.Check5->isChecked());
             EXPECT_FALSE(s.Check1->isChecked());
             EXPECT_TRUE(s.Check4->isChecked());
         }},
        {"fallback browser and mailer",
         {{"http\\shell\\open\\command", "/usr/bin/firefox -osint -url %1"},
          {"mailto\\shell\\open\\command", "/usr/bin/thunderbird -compose %1"}},
         [](const shell::Setup &s) {
             // With no Browser or EMail value, the path is taken from the shell open command up to
             // its first blank, so "/usr/bin/firefox -osint -url %1" gives "/usr/bin/firefox".
             EXPECT_EQ(s.Text8->text(), "/usr/bin/firefox");
             EXPECT_EQ(s.Text11->text(), "/usr/bin/thunderbird");
         }},
        {"blank browser falls back",
         {{"Browser", "   "}, {"EMail", "/opt/mail"}, {"http\\shell\\open\\command", "/usr/bin/web"}},
         [](const shell::Setup &s) {
             // A Browser value of only blanks counts as absent and falls back to the open command,
             // while a non-empty EMail value is used as it is.
             EXPECT_EQ(s.Text8->text(), "/usr/bin/web");
             EXPECT_EQ(s.Text11->text(), "/opt/mail");
         }},
        {"texts as stored",
         {{"ComPrefix", " 9,"},
          {"ComInit", "AT&F"},
          {"LocalAreaCode", "416"},
          {"DefaultSal", "Dear "},
          {"Custom1", "Birthday"},
          {"Custom2", "Spouse"},
          {"AlarmSound", " /x/ring.wav"},
          {"White", "/srv/w"},
          {"Yellow", "/srv/y"},
          {"Calendar", "/srv/c"},
          {"EMailSettings", " -compose"}},
         [](const shell::Setup &s) {
             // Free texts keep their leading and trailing blanks exactly as stored, unlike the
             // dialer path in the next case.
             EXPECT_EQ(s.Text5->text(), " 9,");
             EXPECT_EQ(s.Text1->text(), "AT&F");
             EXPECT_EQ(s.Text9->text(), "416");
             EXPECT_EQ(s.Text6->text(), "Dear ");
             EXPECT_EQ(s.Text3->text(), "Birthday");
             EXPECT_EQ(s.Text2->text(), "Spouse");
             EXPECT_EQ(s.Text10->text(), " /x/ring.wav");
             EXPECT_EQ(s.Text4->text(), "/srv/w");
             EXPECT_EQ(s.Text7->text(), "/srv/y");
             EXPECT_EQ(s.Text15->text(), "/srv/c");
             EXPECT_EQ(s.Text12->text(), " -compose");
         }},
        {"dialer trimmed",
         {{"Dialer", "  /opt/dial  "}},
         [](const shell::Setup &s) { EXPECT_EQ(s.Text14->text(), "/opt/dial"); }},
    };
    // Each case gets its own TempHome scoped to one iteration, and its window is deleted before
    // the next case opens, so every Open reads that case's values from scratch.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempHome fresh;
        for (const auto &[key, value] : c.stored) set(QString::fromLatin1(key), QString::fromUtf8(value));
        c.check(*shell::Setup::Open());
        delete shell::Setup::Existing();
    }
}

// Clicking the tabs in a scrambled order shows just the matching page each time, and text typed on
// the first page survives the switches because changing tabs does not reload the store.
TEST_F(SetupDialog, EachTabShowsItsPageAndTypedValuesSurvive) {
    shell::Setup *s = shell::Setup::Open();
    s->show();
    s->Text5->setText(QStringLiteral("9,"));
    for (int tab : {2, 4, 1, 3, 0}) {
        SCOPED_TRACE(tab);
        // A real mouse click at the tab's centre goes through the tab bar's own click handling
        // rather than setCurrentIndex.
        QTest::mouseClick(s->TabStrip1, Qt::LeftButton, {}, s->TabStrip1->tabRect(tab).center());
        for (int i = 0; i < 5; ++i) EXPECT_EQ(s->Pages[i]->isHidden(), i != tab) << i;
    }
    EXPECT_EQ(s->Text5->text(), QStringLiteral("9,"));
}

// Planner Settings without a mouse: Tab from the tab strip stops on the
// planner's hour bars and on the reminder days' bar, a bar that has the focus
// shows it, and the arrows change its number.
TEST_F(SetupDialog, TabReachesThePlannerBarsWhichShowTheirFocusAndMoveWithTheArrows) {
    shell::Setup *s = shell::Setup::Open();
    s->show();
    // The window has to be active, or focus changes and key clicks do not reach its widgets.
    QApplication::setActiveWindow(s);
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    QTest::mouseClick(s->TabStrip1, Qt::LeftButton, {}, s->TabStrip1->tabRect(2).center());
    ASSERT_FALSE(s->Pages[2]->isHidden());
    // The widgets reached by pressing Tab from the tab strip, in order; stop gives a widget's
    // place in it, or order.size() when Tab never reaches it, which the ASSERT on VScroll3 rules
    // out.
    const std::vector<QWidget *> order = testsupport::TabThrough(s->TabStrip1);
    const auto stop = [&order](QWidget *w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_LT(stop(s->VScroll1), stop(s->VScroll2)) << "start hour, then end hour";
    EXPECT_LT(stop(s->VScroll2), stop(s->Text10));
    EXPECT_LT(stop(s->Check2), stop(s->VScroll3)) << "the days after their frame's check box";
    ASSERT_LT(stop(s->VScroll3), static_cast<long>(order.size())) << "Tab stops on every bar";

    const struct {
        QScrollBar *bar;
        QLabel *label;
        Qt::Key key;
        const char *after;
    } bars[] = {{s->VScroll1, s->Label27, Qt::Key_Down, "01"},
                {s->VScroll2, s->Label28, Qt::Key_Up, "22"},
                {s->VScroll3, s->Label11, Qt::Key_Down, "04"}};
    // Each bar is reached from the tab strip with as many Tab presses as its place in the order,
    // is compared with an image grabbed before it had the focus, and then takes one arrow key.
    for (const auto &b : bars) {
        SCOPED_TRACE(b.bar->objectName().toStdString());
        s->TabStrip1->setFocus(Qt::TabFocusReason);
        const QImage unfocused = b.bar->grab().toImage();
        for (long i = 0; i < stop(b.bar); ++i) QTest::keyClick(s->focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(s->focusWidget(), b.bar);
        EXPECT_NE(b.bar->grab().toImage(), unfocused) << "the focused bar looks as it does without the focus";
        // On these vertical bars Down adds a step and Up takes one away: 00 becomes 01, 23 becomes
        // 22 and the days' 03 becomes 04.
        QTest::keyClick(s->focusWidget(), b.key);
        EXPECT_EQ(b.label->text(), b.after);
    }
}

// Setting any bar updates its label with the value padded to two digits, for example 7 gives "07"
// and 9 gives "09".
TEST_F(SetupDialog, ScrollBarsWriteTwoDigits) {
    shell::Setup *s = shell::Setup::Open();
    struct Case {
        QScrollBar *bar;
        QLabel *label;
        int value;
        const char *shown;
    } cases[] = {{s->VScroll1, s->Label27, 7, "07"},
                 {s->VScroll1, s->Label27, 12, "12"},
                 {s->VScroll2, s->Label28, 1, "01"},
                 {s->VScroll3, s->Label11, 20, "20"},
                 {s->VScroll3, s->Label11, 9, "09"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        c.bar->setValue(c.value);
        EXPECT_EQ(c.label->text(), QString::fromLatin1(c.shown));
    }
    // The start hour runs up to 22, the end hour starts at 1 and the reminder days stop at 20,
    // which is why a stored 45 shows as 20.
    EXPECT_EQ(s->VScroll1->maximum(), 22);
    EXPECT_EQ(s->VScroll2->minimum(), 1);
    EXPECT_EQ(s->VScroll3->maximum(), 20);
    EXPECT_EQ(s->Label27->font().pointSizeF(), 13.5);
    EXPECT_TRUE(s->Label27->font().bold());
}

// Member pointers let one table drive all four picker buttons and the boxes they fill.
TEST_F(SetupDialog, FilePickersFillTheirBoxOrLeaveItOnCancel) {
    struct Case {
        QPushButton *shell::Setup::*button;
        QLineEdit *shell::Setup::*box;
        const char *title;
        const char *filter;
    } cases[] = {
        {&shell::Setup::Command11, &shell::Setup::Text10, "Select Sound File",
         "Wave Files (*.wav)|*.wav|All Files (*.*)|*.*"},
        {&shell::Setup::Command8, &shell::Setup::Text8, "Select Program File",
         "Programs (*.exe)|*.exe|All Files (*.*)|*.*"},
        {&shell::Setup::Command13, &shell::Setup::Text11, "Select Program File",
         "Programs (*.exe)|*.exe|All Files (*.*)|*.*"},
        {&shell::Setup::Command14, &shell::Setup::Text14, "Select Dialer Program",
         "Program Files (*.exe)|*.exe|All Files (*.*)|*.*"},
    };
    set(QStringLiteral("IEEnhanced"), QStringLiteral("NO"));  // the Internet pickers are usable
    shell::Setup *s = shell::Setup::Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        // A cancelled picker leaves the box's text as it was; an answered one replaces it with the
        // chosen path.
        QLineEdit *box = s->*c.box;
        box->setText(QStringLiteral("before"));
        pickers.cancelNext();
        (s->*c.button)->click();
        EXPECT_EQ(box->text(), QStringLiteral("before"));

        pickers.answerFile(QStringLiteral("/opt/picked/file"));
        (s->*c.button)->click();
        EXPECT_EQ(box->text(), QStringLiteral("/opt/picked/file"));

        // The last request records an Open dialog with the button's title, a filter of label and
        // pattern pairs split by '|', and flags 6158.
        const auto &request = pickers.shown().back();
        EXPECT_EQ(request.kind, ScriptedCommonDialog::Open);
        EXPECT_EQ(request.file.title, QString::fromLatin1(c.title));
        EXPECT_EQ(request.file.filter, QString::fromLatin1(c.filter));
        EXPECT_EQ(request.file.flags, 6158);
    }
    // Each queued answer and cancel was used up by a click, so none is left pending.
    EXPECT_EQ(pickers.pending(), 0);
}

// Points the folder list at a temporary folder, copies it into the three folder boxes with their
// set buttons, and empties the boxes with the matching clear buttons.
TEST_F(SetupDialog, FolderPickerSetsAndClearsThePaths) {
    QTemporaryDir folder;
    shell::Setup *s = shell::Setup::Open();
    s->openDir1(folder.path());
    ASSERT_EQ(s->Dir1Path(), folder.path());
    s->Command4->click();
    s->Command7->click();
    s->Command16->click();
    for (QLineEdit *box : {s->Text4, s->Text7, s->Text15}) EXPECT_EQ(box->text(), folder.path());
    // Command10 empties only Text7, Text4 keeps its path, and Command9 and Command15 then empty
    // Text4 and Text15.
    s->Command10->click();
    EXPECT_EQ(s->Text7->text(), QString());
    EXPECT_EQ(s->Text4->text(), folder.path());
    s->Command9->click();
    s->Command15->click();
    EXPECT_EQ(s->Text4->text(), QString());
    EXPECT_EQ(s->Text15->text(), QString());

    // A drive shows its root; the drive list always holds the root file system.
    ASSERT_GE(s->Drive1->findText(QStringLiteral("/")), 0);
    // After selecting the root in the drive list, the change handler is called directly, and the
    // folder list then shows the root.
    s->Drive1->setCurrentIndex(s->Drive1->findText(QStringLiteral("/")));
    s->Drive1_Change();
    EXPECT_EQ(s->Dir1Path(), QStringLiteral("/"));
}

// A four-byte file is enough to count as an existing sound; a missing path plays nothing and shows
// no message box either.
TEST_F(SetupDialog, PlayNowPlaysAnExistingSoundOnly) {
    const QString wave = QDir(home.root()).filePath(QStringLiteral("ring.wav"));
    QFile f(wave);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
    f.close();
    shell::Setup *s = shell::Setup::Open();
    s->Text10->setText(QDir(home.root()).filePath(QStringLiteral("missing.wav")));
    s->Command12->click();
    EXPECT_TRUE(soundHeard->calls.empty());
    s->Text10->setText(wave);
    s->Command12->click();
    ASSERT_EQ(soundHeard->calls.size(), 1u);
    EXPECT_EQ(soundHeard->calls[0].kind, sound::Recorder::Play);
    EXPECT_EQ(soundHeard->calls[0].path, wave);
    EXPECT_EQ(boxes.shown().size(), 0u);
}

// The help button opens one page whose path ends in the preferences topic.
TEST_F(SetupDialog, HelpOpensThePreferencesTopic) {
    shell::Setup::Open()->Command3->click();
    ASSERT_EQ(helpSeen->opened.size(), 1u);
    EXPECT_TRUE(helpSeen->opened[0].endsWith(QStringLiteral("/help/preferences.html")))
        << helpSeen->opened[0].toStdString();
}

// Open hands back the same modeless window while it exists; each of the three ways out destroys it
// without storing what was typed, and the next Open reads the store afresh.
TEST_F(SetupDialog, ExistsOnceAndCancelEscOrCloseBoxDestroyItWithoutWriting) {
    shell::Setup *first = shell::Setup::Open();
    EXPECT_EQ(shell::Setup::Open(), first);
    EXPECT_FALSE(first->isModal());

    struct Case {
        const char *name;
        std::function<void(shell::Setup *)> close;
    } cases[] = {
        {"Cancel", [](shell::Setup *s) { s->Command2->click(); }},
        {"Esc", [](shell::Setup *s) { QTest::keyClick(s, Qt::Key_Escape); }},
        {"close box", [](shell::Setup *s) { s->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        shell::Setup *s = shell::Setup::Open();
        s->Text6->setText(QStringLiteral("Dear"));
        // Changed values that Cancel, Esc or the close box must not store.
        s->VScroll3->setValue(9);
        c.close(s);
        // The window goes through deferred deletion, so the pending deletes are flushed before
        // Existing() is checked.
        gone();
        EXPECT_EQ(shell::Setup::Existing(), nullptr);
        EXPECT_EQ(get(QStringLiteral("DefaultSal")), QString());
        EXPECT_EQ(get(QStringLiteral("EventDays")), QString());
        // The next opening reads the store afresh.
        EXPECT_EQ(shell::Setup::Open()->Text6->text(), QString());
        delete shell::Setup::Existing();
    }
}

// Every caption fits its control on every page; with DORVANE_SCREENSHOTS set to
// a folder, each page is also saved there as a picture.
TEST_F(SetupDialog, NoCaptionIsClipped) {
    // For each page, every child must lie inside the page, and each caption must fit the width of
    // its control.
    shell::Setup *s = shell::Setup::Open();
    s->show();
    const QString shots = qEnvironmentVariable("DORVANE_SCREENSHOTS");
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(s->TabStrip1->tabText(tab).toStdString());
        s->TabStrip1->setCurrentIndex(tab);
        for (QWidget *w : s->Pages[tab]->findChildren<QWidget *>()) {
            const QRect inPage(w->mapTo(s->Pages[tab], QPoint(0, 0)), w->size());
            EXPECT_TRUE(s->Pages[tab]->rect().contains(inPage)) << w->metaObject()->className();
            QString text;
            // Captions are taken from labels that do not wrap, from exact QCheckBox instances and
            // from radio buttons; widgets with no caption are skipped below.
            if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap()) text = l->text();
            if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->metaObject() == &QCheckBox::staticMetaObject)
                text = b->text();
            if (auto *b = qobject_cast<QRadioButton *>(w)) text = b->text();
            // A box marked wrapsCaption is checked by height instead: its text, wrapped to the
            // box's width less 22 pixels, must fit within the box's height.
            if (auto *b = qobject_cast<QCheckBox *>(w); b && b->property("wrapsCaption").toBool()) {
                // The caption wraps: all its lines must fit the box's height.
                const QRect lines =
                    b->fontMetrics().boundingRect(QRect(0, 0, b->width() - 22, 1000), Qt::TextWordWrap, b->text());
                EXPECT_LE(lines.height(), b->height()) << b->text().toStdString();
                continue;
            }
            if (auto *b = qobject_cast<QPushButton *>(w)) {
                // A push button's size hint has a minimum width of its own; the caption must fit.
                const QString shown = QString(b->text()).remove(QLatin1Char('&'));
                EXPECT_LE(b->fontMetrics().horizontalAdvance(shown) + 8, b->width()) << shown.toStdString();
                continue;
            }
            if (text.isEmpty()) continue;
            // For the other captioned widgets, the preferred width must not exceed the width they
            // were given.
            EXPECT_LE(w->sizeHint().width(), w->width()) << text.toStdString();
        }
        // Pages are saved as setup-page1.png to setup-page5.png, numbered from 1.
        if (!shots.isEmpty()) s->grab().save(QDir(shots).filePath(QStringLiteral("setup-page%1.png").arg(tab + 1)));
    }
}

// Every yes/no preference of the table has its tick box on a page of the window,
// shows the stored word, and a click then Apply stores the other word.
TEST_F(SetupDialog, EveryYesNoPreferenceShowsAndStoresItsOption) {
    // An empty table would let the loop pass without checking anything.
    ASSERT_FALSE(shell::YesNoPreferences().empty());
    for (const shell::YesNoPreference &p : shell::YesNoPreferences()) {
        const QString key = QString::fromLatin1(p.option->key);
        SCOPED_TRACE(key.toStdString());
        for (bool on : {true, false}) {
            set(key, QString::fromLatin1(on ? p.option->yesWord : p.option->noWord));
            shell::Setup *s = shell::Setup::Open();
            auto *box = s->findChild<QCheckBox *>(QString::fromLatin1(p.box));
            ASSERT_NE(box, nullptr);
            // The box's page is the one that contains it; the window is then shown on that page so
            // the click can reach the box.
            int page = -1;
            for (int i = 0; i < 5; ++i)
                if (s->Pages[size_t(i)]->isAncestorOf(box)) page = i;
            ASSERT_GE(page, 0) << "the box lies on a page";
            s->show();
            s->TabStrip1->setCurrentIndex(page);
            ASSERT_TRUE(box->isVisible());
            EXPECT_EQ(box->isChecked(), on);
            // The click lands 6 pixels from the box's left edge, halfway down, rather than on its
            // caption.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            EXPECT_EQ(box->isChecked(), !on);
            // Command1 stores the values, and the deferred deletes are flushed before the stored
            // word is read; that word must now be the opposite of the one seeded.
            s->Command1->click();
            gone();
            EXPECT_EQ(get(key), QString::fromLatin1(on ? p.option->noWord : p.option->yesWord));
        }
    }
}

// Every yes/no preference's box shows its row's caption, is the window's member
// of that name where it has one, is reached with Tab on its page, and the
// preferences' help page has a passage at the anchor named by its option's key.
TEST_F(SetupDialog, EveryYesNoBoxHasItsCaptionATabStopAndItsHelp) {
    // Reads the preferences help page from the share folder and keeps, for each anchor name, the
    // trimmed text of the fragment that carries it; a later anchor with the same name replaces an
    // earlier one.
    QFile page(QDir(paths::ShareFolder()).filePath(QStringLiteral("help/preferences.html")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    QTextDocument help;
    help.setHtml(QString::fromUtf8(page.readAll()));
    std::map<QString, QString> passages;  // the text that follows each anchor
    for (QTextBlock b = help.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (const QString &name : it.fragment().charFormat().anchorNames())
                passages[name] = it.fragment().text().trimmed();

    shell::Setup *s = shell::Setup::Open();
    s->show();
    QApplication::setActiveWindow(s);
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    for (const shell::YesNoPreference &p : shell::YesNoPreferences()) {
        SCOPED_TRACE(p.box);
        auto *box = s->findChild<QCheckBox *>(QString::fromLatin1(p.box));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(p.caption));
        EXPECT_FALSE(QString(box->text()).remove(QLatin1Char('&')).trimmed().isEmpty());
        // Only rows that name a window member are checked against it, and that member must be the
        // very box found by name.
        if (p.control) {
            EXPECT_EQ(s->*p.control, box);
        }

        int tab = -1;
        for (int i = 0; i < 5; ++i)
            if (s->Pages[size_t(i)]->isAncestorOf(box)) tab = i;
        ASSERT_GE(tab, 0) << "the box lies on a page";
        // The page is opened with a click before tabbing, so only widgets on the page now showing
        // can be reached.
        QTest::mouseClick(s->TabStrip1, Qt::LeftButton, {}, s->TabStrip1->tabRect(tab).center());
        const std::vector<QWidget *> order = testsupport::TabThrough(s->TabStrip1);
        EXPECT_NE(std::find(order.begin(), order.end(), box), order.end()) << "Tab reaches the box";

        // The anchor is looked up by the option's key, and the text that follows it must not be
        // empty.
        const auto passage = passages.find(QString::fromLatin1(p.option->key));
        ASSERT_NE(passage, passages.end()) << "help/preferences.html has no anchor " << p.option->key;
        EXPECT_FALSE(passage->second.isEmpty());
    }
}
