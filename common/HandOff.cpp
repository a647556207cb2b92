/*
 * Sends each mail, web and file hand-off either to the desktop's default handler through
 * ShellStart or to a program named in the stored options, with ShellMode choosing on each call.
 * Addresses are first turned into URLs by MailToUrl and ParseWebAddress, and Described puts them
 * into words. Every launch result passes through Handed, which turns a failed outcome into one
 * message saying what could not be done and why.
 */
#include "common/HandOff.h"

#include "common/Options.h"
#include "common/Vesk.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/launcher/Launcher.h"
#include "platform/text/VbText.h"

#include <QRegularExpression>

#ifndef DORVANE_HOME_PAGE_ADDRESS
// With these empty defaults, HomePageAddress falls back to the installed help index, and
// SupportMailAddress gives nothing, which MailSupport reads as having no support address.
#define DORVANE_HOME_PAGE_ADDRESS ""
#endif
#ifndef DORVANE_SUPPORT_MAIL_ADDRESS
#define DORVANE_SUPPORT_MAIL_ADDRESS ""
#endif

namespace Vesk {
namespace {

// Registry values written by other programs could end in their terminating NUL.
QString ProgramSetting(const TextOption &option) {
    QString program = StoredText(option);
    if (!program.isEmpty() && program.back() == QChar(0)) program.chop(1);
    return vb::Trim(program);
}

void AskForSetup() {
    dialogs::MsgBox(QStringLiteral("In order to run this application, please specify it in Setup."),
                    dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Please Click Setup"));
}

QString HelpIndexUrl() {
    return QUrl::fromLocalFile(paths::ShareFolder() + QStringLiteral("/help/index.html")).toString();
}

QUrl HomePageUrl() { return QUrl(HomePageAddress(), QUrl::TolerantMode); }

QString Quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString ProgramNamed(const char *kind, const QString &program) {
    return QStringLiteral("start the %1 %2").arg(QLatin1String(kind), Quoted(program));
}

// What the desktop was asked to open, as the user knows it.
QString Described(const QUrl &url) {
    if (url.isLocalFile()) return QStringLiteral("open the file ") + Quoted(url.toLocalFile());
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return url.path().isEmpty() ? QStringLiteral("open a new e-mail message")
                                    : QStringLiteral("open an e-mail message to ") + Quoted(url.path());
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return QStringLiteral("open the web page ") + Quoted(url.toString());
    if (scheme == QLatin1String("tel"))
        return QStringLiteral("hand the number %1 to the desktop's dialer").arg(Quoted(url.path()));
    return QStringLiteral("open ") + Quoted(url.toString());
}

void StartNamed(const char *kind, const QString &program, const QStringList &arguments = {}) {
    Handed(launcher::StartProgram(program, arguments), ProgramNamed(kind, program));
}

// Program mode with no program named: the user is told which box of the
// Preferences to fill, or that the desktop can do it instead.
void TellNoProgramNamed(const char *kind, const char *field, const QString &what) {
    Handed(launcher::Outcome::Failed(
               QStringLiteral("No %1 is named in Setup. Fill in \"%2\" on the Internet page of Edit, Setup "
                              "Preferences, or tick \"Use Internet Settings from Control Panel\" there to let the "
                              "desktop open it.")
                   .arg(QLatin1String(kind), QLatin1String(field))),
           what);
}

// The browser from Setup with the URL as its one argument, or the desktop's handler.
void OpenUrlInBrowser(const QUrl &url) {
    // In shell mode the desktop opens the URL and the browser setting is not read at all. In
    // program mode, an unset browser is reported instead of started.
    if (ShellMode()) {
        ShellStart(url);
        return;
    }
    const QString browser = ProgramSetting(BrowserOption);
    if (browser.isEmpty()) {
        TellNoProgramNamed("web browser", "Your Web Browser:",
                           url.isEmpty() ? QStringLiteral("start the web browser") : Described(url));
        return;
    }
    QStringList arguments;
    // An empty URL starts the browser with no arguments. Otherwise the fully encoded form goes in
    // as one argument, so any spaces in it are encoded rather than splitting it into more
    // arguments.
    if (!url.isEmpty()) arguments << url.toString(QUrl::FullyEncoded);
    StartNamed("web browser", browser, arguments);
}

}  // namespace

QString HomePageAddress() {
    const QString built = QStringLiteral(DORVANE_HOME_PAGE_ADDRESS);
    return built.isEmpty() ? HelpIndexUrl() : built;
}

bool HomePageConfigured() { return !QStringLiteral(DORVANE_HOME_PAGE_ADDRESS).isEmpty(); }

QString SupportMailAddress() { return QStringLiteral(DORVANE_SUPPORT_MAIL_ADDRESS); }

bool ShellMode() { return OptionIsOn(IEEnhancedOption); }

void RunEMailProgram() {
    if (ShellMode()) {
        ShellStart(QUrl(QStringLiteral("mailto:")));
        return;
    }
    const QString program = StoredText(EMailOption);
    // A stored value shorter than two characters counts as unset and brings up the Setup request;
    // the start below runs only when the trimmed value holds something.
    if (program.size() < 2) AskForSetup();
    // Nothing set: the message above is all the user needs.
    if (!vb::Trim(program).isEmpty()) StartNamed("e-mail program", vb::Trim(program));
}

void RunWebBrowser() {
    if (ShellMode()) {
        // Unlike the address hand-offs, shell mode here opens the home page, which may be the
        // local help index.
        ShellStart(HomePageUrl());
        return;
    }
    const QString browser = StoredText(BrowserOption);
    if (browser.size() < 2) AskForSetup();
    if (!vb::Trim(browser).isEmpty()) StartNamed("web browser", vb::Trim(browser));
}

QUrl MailToUrl(const QString &address) {
    QString a = vb::Trim(address);
    if (a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) a = a.mid(7);
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded: every character of the address is data, so "?", "&" or "%" in it
    // can add no header or body to the message.
    url.setPath(a, QUrl::DecodedMode);
    return url;
}

void SendMailTo(const QString &address) {
    const QUrl url = MailToUrl(address);
    if (ShellMode()) {
        ShellStart(url);
        return;
    }
    const QString program = ProgramSetting(EMailOption);
    if (program.isEmpty()) {
        TellNoProgramNamed("e-mail program", "Your E-Mail Reader", Described(url));
        return;
    }
    // The lower-cased program path picks the arguments. One kind of program gets only a
    // new-message switch, another gets the whole mailto URL as one argument, and any other gets
    // the words of the stored mail settings.
    const QString lower = program.toLower();
    QStringList arguments;
    if (lower.contains(QLatin1String("exch"))) {
        arguments << QStringLiteral("/n");
    } else if (lower.contains(QLatin1String("eudora"))) {
        arguments << url.toString(QUrl::FullyEncoded);
    } else {
        // The trimmed settings are split into words as a shell would split them, and no value
        // comes back when they cannot be read as words.
        const auto options = launcher::SplitWords(vb::Trim(StoredText(EMailSettingsOption)));
        // Options that cannot be read as words would start the program with
        // arguments nobody wrote; start nothing instead.
        if (!options) return;
        arguments = *options;
    }
    StartNamed("e-mail program", program, arguments);
}

WebAddress ParseWebAddress(const QString &address) {
    const QString a = vb::Trim(address);
    // Blank input gives the Empty check with no URL. OpenWebPage then passes that empty URL on: in
    // program mode the browser starts with no address, and in shell mode nothing opens.
    if (a.isEmpty()) return {};
    // A scheme is letters before a colon, unless what follows the colon is a port
    // ("example.com:8080/page" is a bare address).
    static const QRegularExpression schemeRe(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression portRe(QStringLiteral("^[0-9]+(/.*)?$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString text = a;
    const auto m = schemeRe.match(a);
    if (m.hasMatch() && !portRe.match(m.captured(2)).hasMatch()) {
        const QString scheme = m.captured(1).toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return {WebAddressCheck::Refused, {}};
    } else {
        text = QStringLiteral("http://") + a;
    }
    const QUrl url(text, QUrl::TolerantMode);
    // A URL with no host is refused as well, so "http:" alone, which passes the scheme check,
    // opens nothing.
    if (!url.isValid() || url.host().isEmpty()) return {WebAddressCheck::Refused, {}};
    return {WebAddressCheck::Ok, url};
}

void OpenWebPage(const QString &address) {
    const WebAddress web = ParseWebAddress(address);
    if (web.check == WebAddressCheck::Refused) {
        dialogs::MsgBox(QStringLiteral("The web page \"%1\" is not an http or https address, so it was not opened.")
                            .arg(vb::Trim(address)),
                        dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Web Page"));
        return;
    }
    OpenUrlInBrowser(web.url);
}

void OpenHomePage() { OpenUrlInBrowser(HomePageUrl()); }

void MailSupport() {
    if (SupportMailAddress().isEmpty()) OpenHomePage();
    else SendMailTo(SupportMailAddress());
}

void OpenAttachedFile(const QString &path) {
    const QString p = vb::Trim(path);
    if (p.isEmpty()) return;
    // A file: URL is handed to the desktop only when it names a local file; any other file: URL is
    // dropped without a message. A plain path goes to OpenFile as it is.
    if (p.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(p);
        if (url.isLocalFile()) ShellStart(url);
        return;
    }
    OpenFile(p);
}

void OpenFile(const QString &path) {
    Handed(launcher::OpenFile(path), QStringLiteral("open the file ") + Quoted(path));
}

void ShellStart(const QUrl &target) {
    // An empty URL returns before the launcher is asked, so it shows no message either.
    if (target.isEmpty()) return;
    Handed(launcher::OpenUrl(target), Described(target));
}

void OpenFolder(const QString &path) {
    Handed(launcher::OpenFile(path), QStringLiteral("open the folder ") + Quoted(path));
}

bool Handed(const launcher::Outcome &outcome, const QString &what) {
    // The outcome converts to true on success. On failure the message reads, for example, "Could
    // not open the file "a.txt"." followed by the outcome's reason.
    if (outcome) return true;
    dialogs::MsgBox(QStringLiteral("Could not %1.\n\n%2").arg(what, outcome.reason),
                    dialogs::vbOKOnly | dialogs::vbExclamation);
    return false;
}

}  // namespace Vesk
