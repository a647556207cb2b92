/*
 * Tests the hand-off of mail and web addresses, the home page, files and folders to outside
 * programs. A RecordingLauncher records each launch as a Call of kind Url or Program, and
 * ScriptedDialogs records each message box and answers it. The IEEnhanced setting picks the mode:
 * shell mode hands addresses to the desktop as URLs, and program mode starts the EMail or Browser
 * program named in the settings. The fixture starts every test in program mode in a fresh
 * TempHome. Tests store the settings they need first and queue a box answer before any call
 * expected to show a message.
 */
#include "platform/launcher/Launcher.h"
#include "common/HandOff.h"
#include "common/Vesk.h"
#include "tests/testsupport/RecordingLauncher.h"
#include "tests/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

using namespace Vesk;
using testsupport::RecordingLauncher;
using Call = RecordingLauncher::Call;

namespace {

// Stores the value as REG_SZ under the StringValue name of the given key, where these tests expect
// the hand-off code to read it.
void setSetting(const char *key, const QString &value) {
    SetSettingValue(QString::fromLatin1(key), QStringLiteral("StringValue"), value, REG_SZ);
}

class HandOffTest : public ::testing::Test {
protected:
    // Program mode unless a test says otherwise: the Preferences' box cleared.
    void SetUp() override { setSetting("IEEnhanced", QStringLiteral("NO")); }

    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    // failAll makes the recorded launches report failure, and clear empties the call list between
    // cases.
    RecordingLauncher launched;

    // Any stored "YES" selects shell mode.
    void shellMode() { setSetting("IEEnhanced", QStringLiteral("YES")); }

    // The one hand-off made so far.
    const Call &only() {
        // Expects exactly one call. When none was made, a static default Call is returned so the
        // caller's later checks fail on its blank fields instead of reading an empty list.
        EXPECT_EQ(launched.calls().size(), 1u);
        static Call none;
        return launched.calls().empty() ? none : launched.calls().front();
    }
};

// Turns UTF-8 literals into the QStringList form used for expected arguments.
QStringList Words(std::initializer_list<const char *> list) {
    QStringList out;
    for (const char *w : list) out << QString::fromUtf8(w);
    return out;
}

}  // namespace

// As the Preferences show the box: nothing stored (a new installation) is ticked.
TEST_F(HandOffTest, YesInAnyCaseWithBlanksAroundOrNothingSelectsShellMode) {
    // After trimming, a case-insensitive "YES" or an empty value selects shell mode. Every other
    // value, including "Y", "TRUE" and "YES!", selects program mode.
    struct Case {
        const char *value;
        bool shell;
    } cases[] = {{"YES", true},   {"yes", true},  {"  Yes  ", true}, {"Y", false}, {"TRUE", false},
                 {"", true},      {"   ", true},  {"YES!", false},   {"NO", false}, {" no ", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        setSetting("IEEnhanced", QString::fromLatin1(c.value));
        EXPECT_EQ(ShellMode(), c.shell);
    }
}

// The toolbar commands in shell mode open "mailto:" with no address and then the HomePageAddress
// URL, with no message box.
TEST_F(HandOffTest, ToolbarCommandsInShellModeOpenAnEmptyMailAndTheHomePage) {
    shellMode();
    RunEMailProgram();
    RunWebBrowser();
    ASSERT_EQ(launched.calls().size(), 2u);
    EXPECT_EQ(launched.calls()[0].kind, Call::Url);
    EXPECT_EQ(launched.calls()[0].url.toString(), QStringLiteral("mailto:"));
    EXPECT_EQ(launched.calls()[1].kind, Call::Url);
    EXPECT_EQ(launched.calls()[1].url, QUrl(HomePageAddress()));
    EXPECT_TRUE(boxes.shown().empty());
}

// With no home page configured, the address is the local help index file.
TEST_F(HandOffTest, HomePageDefaultsToTheInstalledHelpPages) {
    const QUrl home = QUrl(HomePageAddress());
    EXPECT_TRUE(home.isLocalFile());
    EXPECT_TRUE(home.toLocalFile().endsWith(QStringLiteral("/help/index.html")));
}

// The program path is trimmed but keeps its inner blank. The toolbar commands pass no arguments,
// not even the stored EMailSettings.
TEST_F(HandOffTest, ToolbarCommandsInProgramModeStartTheProgramAloneWithoutArguments) {
    setSetting("EMail", QStringLiteral("  /opt/mail client/bin/mail  "));
    setSetting("EMailSettings", QStringLiteral("--compose"));
    setSetting("Browser", QStringLiteral("/usr/bin/firefox"));
    RunEMailProgram();
    RunWebBrowser();
    ASSERT_EQ(launched.calls().size(), 2u);
    EXPECT_EQ(launched.calls()[0].kind, Call::Program);
    EXPECT_EQ(launched.calls()[0].program, QStringLiteral("/opt/mail client/bin/mail"));
    EXPECT_TRUE(launched.calls()[0].arguments.isEmpty());
    EXPECT_EQ(launched.calls()[1].program, QStringLiteral("/usr/bin/firefox"));
    EXPECT_TRUE(launched.calls()[1].arguments.isEmpty());
    EXPECT_TRUE(boxes.shown().empty());
}

// A setting of fewer than two characters shows the Setup message. A one-character setting is still
// launched after the box; an empty one launches nothing.
TEST_F(HandOffTest, ToolbarCommandsAskForSetupWhenTheProgramIsShorterThanTwoCharacters) {
    struct Case {
        const char *key;
        const char *value;
        void (*command)();
        bool startsSomething;
    } cases[] = {
        {"EMail", "", RunEMailProgram, false},
        {"EMail", "m", RunEMailProgram, true},
        {"Browser", "", RunWebBrowser, false},
        {"Browser", "b", RunWebBrowser, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        setSetting(c.key, QString::fromLatin1(c.value));
        launched.clear();
        const size_t before = boxes.shown().size();
        // The answer is queued before the command because the box is expected.
        boxes.answer(dialogs::vbOK);
        c.command();
        ASSERT_EQ(boxes.shown().size(), before + 1);
        const auto &box = boxes.shown().back();
        EXPECT_EQ(box.text, QStringLiteral("In order to run this application, please specify it in Setup."));
        EXPECT_EQ(box.title, QStringLiteral("Please Click Setup"));
        EXPECT_EQ(box.icon(), dialogs::vbExclamation);
        // The text is still tried as a program after the message.
        EXPECT_EQ(launched.calls().size(), c.startsSomething ? 1u : 0u);
    }
}

TEST_F(HandOffTest, SendMailToInProgramModeFollowsTheMailProgramsKind) {
    struct Case {
        const char *name;
        QString program;
        QString options;
        QString expectedProgram;
        QStringList expectedArguments;
    } cases[] = {
        {"eudora in any capitals gets the address", QStringLiteral(" /opt/EuDoRa/eudora "), QStringLiteral("-x"),
         QStringLiteral("/opt/EuDoRa/eudora"), Words({"mailto:ann@example.com"})},
        {"exch gets /n and no address", QStringLiteral("/opt/EXCHANGE/run"), QStringLiteral("-x"),
         QStringLiteral("/opt/EXCHANGE/run"), Words({"/n"})},
        {"exch wins over eudora", QStringLiteral("/opt/eudora-exch"), QString(), QStringLiteral("/opt/eudora-exch"),
         Words({"/n"})},
        {"any other program gets the stored options split as words",
         QStringLiteral("/usr/bin/thunderbird"), QStringLiteral("  -compose \"to='x y'\" 'a b'\\ c "),
         QStringLiteral("/usr/bin/thunderbird"), Words({"-compose", "to='x y'", "a b c"})},
        {"a trailing NUL is dropped", QStringLiteral("/usr/bin/mutt") + QChar(0), QString(),
         QStringLiteral("/usr/bin/mutt"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        launched.clear();
        setSetting("EMail", c.program);
        setSetting("EMailSettings", c.options);
        SendMailTo(QStringLiteral("  ann@example.com "));
        const Call &call = only();
        EXPECT_EQ(call.kind, Call::Program);
        EXPECT_EQ(call.program, c.expectedProgram);
        EXPECT_EQ(call.arguments, c.expectedArguments);
    }
}

TEST_F(HandOffTest, ANewInstallationHandsEverythingToTheDesktop) {
    DeleteSettingValue(HKEY_LOCAL_MACHINE, QStringLiteral("IEEnhanced"));
    SendMailTo(QStringLiteral("ann@example.com"));
    OpenWebPage(QStringLiteral("example.com"));
    RunEMailProgram();
    RunWebBrowser();
    ASSERT_EQ(launched.calls().size(), 4u);
    for (const Call &call : launched.calls()) EXPECT_EQ(call.kind, Call::Url);
    EXPECT_EQ(launched.calls()[0].url.toString(), QStringLiteral("mailto:ann@example.com"));
    EXPECT_EQ(launched.calls()[1].url.toString(), QStringLiteral("http://example.com"));
    EXPECT_TRUE(boxes.shown().empty());
}

// Each addressed hand-off shows one exclamation box that names what could not be opened and then
// which Setup box to fill. Nothing is launched.
TEST_F(HandOffTest, WithNoProgramNamedTheAddressedHandOffsSayWhichBoxToFill) {
    const QString mail = QStringLiteral("No e-mail program is named in Setup. Fill in \"Your E-Mail Reader\" on the "
                                        "Internet page of Edit, Setup Preferences, or tick \"Use Internet Settings "
                                        "from Control Panel\" there to let the desktop open it.");
    const QString web = QStringLiteral("No web browser is named in Setup. Fill in \"Your Web Browser:\" on the "
                                       "Internet page of Edit, Setup Preferences, or tick \"Use Internet Settings "
                                       "from Control Panel\" there to let the desktop open it.");
    struct Case {
        const char *why;
        std::function<void()> handOff;
        QString told;
    } cases[] = {
        {"a mail", [] { SendMailTo(QStringLiteral("ann@example.com")); },
         QStringLiteral("Could not open an e-mail message to \"ann@example.com\".\n\n") + mail},
        {"a web page", [] { OpenWebPage(QStringLiteral("example.com")); },
         QStringLiteral("Could not open the web page \"http://example.com\".\n\n") + web},
        {"no web page", [] { OpenWebPage(QStringLiteral("  ")); },
         QStringLiteral("Could not start the web browser.\n\n") + web},
        {"the home page", [] { OpenHomePage(); },
         (HomePageConfigured() ? QStringLiteral("Could not open the web page \"%1\".\n\n").arg(HomePageAddress())
                               : QStringLiteral("Could not open the file \"%1\".\n\n")
                                     .arg(QUrl(HomePageAddress()).toLocalFile())) +
             web},
    };
    // A program setting of blanks, or of nothing but a NUL, names no program.
    for (const QString &none : {QString(), QStringLiteral("   "), QString(QChar(0))}) {
        setSetting("EMail", none);
        setSetting("Browser", none);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.why);
            const size_t before = boxes.shown().size();
            boxes.answer(dialogs::vbOK);
            c.handOff();
            ASSERT_EQ(boxes.shown().size(), before + 1);
            EXPECT_EQ(boxes.shown().back().text, c.told);
            EXPECT_EQ(boxes.shown().back().icon(), dialogs::vbExclamation);
        }
    }
    EXPECT_TRUE(launched.calls().empty());
}

TEST_F(HandOffTest, ShellModeHandsAddressesToTheDesktopAsUrls) {
    shellMode();
    struct Case {
        const char *name;
        void (*handOff)(const QString &);
        QString address;
        QString expectedUrl;
    } cases[] = {
        {"mail address", SendMailTo, QStringLiteral(" ann@example.com "), QStringLiteral("mailto:ann@example.com")},
        {"empty mail address opens an empty message", SendMailTo, QString(), QStringLiteral("mailto:")},
        {"address already written as mailto", SendMailTo, QStringLiteral("MAILTO:bo@example.com"),
         QStringLiteral("mailto:bo@example.com")},
        {"bare web address gets http", OpenWebPage, QStringLiteral("www.example.com/a b"),
         QStringLiteral("http://www.example.com/a%20b")},
        {"https kept", OpenWebPage, QStringLiteral("HTTPS://example.com/x?q=1"),
         QStringLiteral("https://example.com/x?q=1")},
        {"host with a port is a bare address", OpenWebPage, QStringLiteral("example.com:8080/p"),
         QStringLiteral("http://example.com:8080/p")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        launched.clear();
        c.handOff(c.address);
        const Call &call = only();
        EXPECT_EQ(call.kind, Call::Url);
        EXPECT_EQ(call.url.toString(QUrl::FullyEncoded), c.expectedUrl);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// In shell mode an empty web address launches nothing. In program mode blanks start the browser
// alone with no arguments.
TEST_F(HandOffTest, AnEmptyWebAddressOpensNothingInShellModeAndTheBrowserAloneInProgramMode) {
    shellMode();
    OpenWebPage(QString());
    EXPECT_TRUE(launched.calls().empty());
    setSetting("IEEnhanced", QStringLiteral("NO"));
    setSetting("Browser", QStringLiteral("/usr/bin/browser"));
    OpenWebPage(QStringLiteral("   "));
    const Call &call = only();
    EXPECT_EQ(call.program, QStringLiteral("/usr/bin/browser"));
    EXPECT_TRUE(call.arguments.isEmpty());
}

// Quotes, blanks and shell metacharacters must not split the launch into several arguments. Each
// launch gets exactly one argument containing no blank or double quote, so the text arrives
// encoded inside the URL.
TEST_F(HandOffTest, HostileAddressesArriveAsOneArgumentOrOneUrl) {
    const QString mail = QStringLiteral("a b\"c'd;rm -rf ~|x&y$(z)`w`?subject=hi&body=x%41@example.com");
    const QString web = QStringLiteral("example.com/a b\"c'd;rm -rf ~|x&y$(z)`w`");

    setSetting("EMail", QStringLiteral("/opt/eudora/eudora"));
    setSetting("Browser", QStringLiteral("/usr/bin/browser"));
    SendMailTo(mail);
    OpenWebPage(web);
    ASSERT_EQ(launched.calls().size(), 2u);
    for (const Call &call : launched.calls()) {
        EXPECT_EQ(call.kind, Call::Program);
        ASSERT_EQ(call.arguments.size(), 1);
        EXPECT_FALSE(call.arguments[0].contains(u' '));
        EXPECT_FALSE(call.arguments[0].contains(u'"'));
    }
    // The mail URL reads back as the very address: no header or body was added.
    const QUrl mailUrl(launched.calls()[0].arguments[0]);
    EXPECT_EQ(mailUrl.scheme(), QStringLiteral("mailto"));
    EXPECT_FALSE(mailUrl.hasQuery());
    EXPECT_EQ(mailUrl.path(QUrl::FullyDecoded), mail);
    const QUrl webUrl(launched.calls()[1].arguments[0]);
    EXPECT_EQ(webUrl.host(), QStringLiteral("example.com"));
    EXPECT_TRUE(launched.calls()[1].arguments[0].startsWith(QStringLiteral("http://")));
}

TEST_F(HandOffTest, AWebAddressOfAnotherSchemeIsRefusedWithAMessage) {
    setSetting("Browser", QStringLiteral("/usr/bin/browser"));
    for (const char *address : {"javascript:alert(1)", "file:///etc/passwd", "ftp://example.com", "-x", "http://"}) {
        SCOPED_TRACE(address);
        boxes.answer(dialogs::vbOK);
        OpenWebPage(QString::fromLatin1(address));
        EXPECT_TRUE(launched.calls().empty());
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_TRUE(boxes.shown().back().text.contains(QString::fromLatin1(address)));
        EXPECT_EQ(boxes.shown().back().icon(), dialogs::vbExclamation);
    }
}

TEST_F(HandOffTest, TheHomePageMayBeALocalHelpPageInEitherMode) {
    setSetting("Browser", QStringLiteral("/usr/bin/browser"));
    // In program mode the home page goes to the browser as one fully encoded URL argument. In
    // shell mode it goes to the desktop as the URL itself.
    OpenHomePage();
    ASSERT_EQ(launched.calls().size(), 1u);
    EXPECT_EQ(launched.calls()[0].arguments, QStringList{QUrl(HomePageAddress()).toString(QUrl::FullyEncoded)});
    shellMode();
    OpenHomePage();
    ASSERT_EQ(launched.calls().size(), 2u);
    EXPECT_EQ(launched.calls()[1].url, QUrl(HomePageAddress()));
}

TEST_F(HandOffTest, AnAttachedFileOpensWithTheDesktopsProgramInEveryMode) {
    const QString folder = home.root() + QStringLiteral("/letters");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The file name has a blank and a semicolon, which must survive as part of the local path.
    const QString file = folder + QStringLiteral("/to ann; rm -rf.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (const char *mode : {"NO", "YES"}) {
        SCOPED_TRACE(mode);
        setSetting("IEEnhanced", QString::fromLatin1(mode));
        launched.clear();
        // The padded path is trimmed and goes to the desktop as a file URL in both modes. A
        // blank-only path launches nothing and shows no box.
        OpenAttachedFile(QStringLiteral("  ") + file + QStringLiteral(" "));
        const Call &call = only();
        EXPECT_EQ(call.kind, Call::Url);
        EXPECT_EQ(call.url.toLocalFile(), file);
    }
    launched.clear();
    OpenAttachedFile(QStringLiteral("   "));
    EXPECT_TRUE(launched.calls().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(HandOffTest, AFailedHandOffSaysInOneMessageWhatCouldNotBeOpenedAndWhy) {
    const QString file = home.root() + QStringLiteral("/notes.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Every case's message ends with this sentence after an empty line, in both modes.
    const QString refused = QStringLiteral("\n\nThe desktop refused it.");
    struct Case {
        const char *why;
        bool shell;
        std::function<void()> handOff;
        QString told;
    } cases[] = {
        {"a mail in shell mode", true, [] { SendMailTo(QStringLiteral("ann@example.com")); },
         QStringLiteral("Could not open an e-mail message to \"ann@example.com\".") + refused},
        {"the E-Mail button in shell mode", true, [] { RunEMailProgram(); },
         QStringLiteral("Could not open a new e-mail message.") + refused},
        {"a web page in shell mode", true, [] { OpenWebPage(QStringLiteral("example.com/a")); },
         QStringLiteral("Could not open the web page \"http://example.com/a\".") + refused},
        {"the mail program", false, [] { SendMailTo(QStringLiteral("ann@example.com")); },
         QStringLiteral("Could not start the e-mail program \"/no/such/mail\".") + refused},
        {"the E-Mail button's program", false, [] { RunEMailProgram(); },
         QStringLiteral("Could not start the e-mail program \"/no/such/mail\".") + refused},
        {"the browser", false, [] { OpenWebPage(QStringLiteral("example.com")); },
         QStringLiteral("Could not start the web browser \"/no/such/browser\".") + refused},
        {"the Web button's browser", false, [] { RunWebBrowser(); },
         QStringLiteral("Could not start the web browser \"/no/such/browser\".") + refused},
        {"an attached file", false, [&] { OpenAttachedFile(file); },
         QStringLiteral("Could not open the file \"%1\".").arg(file) + refused},
        {"a folder", false, [&] { OpenFolder(home.root()); },
         QStringLiteral("Could not open the folder \"%1\".").arg(home.root()) + refused},
    };
    // Every launch fails. Each case still makes exactly one launch and then one box that says what
    // could not be opened.
    launched.failAll(true);
    setSetting("EMail", QStringLiteral("/no/such/mail"));
    setSetting("Browser", QStringLiteral("/no/such/browser"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        setSetting("IEEnhanced", c.shell ? QStringLiteral("YES") : QStringLiteral("NO"));
        launched.clear();
        const size_t before = boxes.shown().size();
        boxes.answer(dialogs::vbOK);
        c.handOff();
        EXPECT_EQ(launched.calls().size(), 1u);
        ASSERT_EQ(boxes.shown().size(), before + 1);
        EXPECT_EQ(boxes.shown().back().text, c.told);
        EXPECT_EQ(boxes.shown().back().icon(), dialogs::vbExclamation);
    }
}

TEST_F(HandOffTest, AFileThatIsNotThereIsToldWithoutAskingTheDesktop) {
    const QString gone = home.root() + QStringLiteral("/gone.txt");
    // A missing file, given either as a path or as a file URL, is reported without a launch. Both
    // messages quote the local path.
    for (const QString &path : {gone, QUrl::fromLocalFile(gone).toString()}) {
        SCOPED_TRACE(path.toStdString());
        boxes.answer(dialogs::vbOK);
        OpenAttachedFile(path);
        EXPECT_TRUE(launched.calls().empty());
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown().back().text,
                  QStringLiteral("Could not open the file \"%1\".\n\nThere is no file or folder \"%1\".").arg(gone));
    }
}

// ProgramProblem returns the reason a program cannot be started, or an empty string when it can. A
// bare name is looked up in the PATH folders, so "sh" is found there.
TEST(Launcher, WhyAProgramCannotBeStarted) {
    testsupport::TempHome home;
    const QString plain = home.root() + QStringLiteral("/plain");
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const struct {
        const char *why;
        QString program;
        QString problem;
    } cases[] = {
        {"missing", home.root() + QStringLiteral("/mail"),
         QStringLiteral("There is no program \"%1/mail\".").arg(home.root())},
        {"a folder", home.root(), QStringLiteral("\"%1\" is a folder, not a program.").arg(home.root())},
        {"not executable", plain,
         QStringLiteral("\"%1\" is not marked as a program that may run (it lacks execute permission).").arg(plain)},
        {"not on the search path", QStringLiteral("no-such-mail-program"),
         QStringLiteral("No program \"no-such-mail-program\" was found in the folders of the search path (PATH).")},
        {"a program on the search path", QStringLiteral("sh"), QString()},
        {"a program by its path", QStringLiteral("/bin/sh"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(launcher::ProgramProblem(c.program), c.problem);
    }
}

// An unclosed quote or a trailing backslash gives nullopt. Nothing is expanded: $, ;, |, backticks
// and * stay literal. Empty quotes give one empty word. Inside double quotes a backslash escapes "
// and $ but leaves \n as two characters. The sequence '\'' joins into a single apostrophe.
TEST(SplitWords, SplitsAsAShellWouldWithoutExpandingAnything) {
    struct Case {
        const char *line;
        std::optional<QStringList> words;
    } cases[] = {
        {"", QStringList{}},
        {"   \t ", QStringList{}},
        {"prog", Words({"prog"})},
        {"  prog  -a   b ", Words({"prog", "-a", "b"})},
        {"'/opt/my prog' \"x y\"", Words({"/opt/my prog", "x y"})},
        {"a\\ b c", Words({"a b", "c"})},
        {"\"say \\\"hi\\\" \\$HOME \\n\"", Words({"say \"hi\" $HOME \\n"})},
        {"'it'\\''s'", Words({"it's"})},
        {"''", Words({""})},
        {"a;b|c&d $(e) `f` *", Words({"a;b|c&d", "$(e)", "`f`", "*"})},
        {"'unclosed", std::nullopt},
        {"\"unclosed", std::nullopt},
        {"trailing\\", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(launcher::SplitWords(QString::fromUtf8(c.line)), c.words);
    }
}

// Quoting any word and splitting the result must give back exactly that one word, including an
// empty word and words with blanks, quotes, $ or backslashes.
TEST(SplitWords, QuotedWordsComeBackWhole) {
    for (const char *word : {"plain", "/opt/My Programs/run it", "it's", "a\"b", "", "$HOME;ls", "back\\slash"}) {
        SCOPED_TRACE(word);
        const QString w = QString::fromUtf8(word);
        EXPECT_EQ(launcher::SplitWords(launcher::QuoteWord(w)), QStringList{w});
    }
}
