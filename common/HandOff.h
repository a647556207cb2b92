#pragma once
// Hand-offs to the user's mail program and browser, and to the desktop's default
// handler (the "start" command). The option "IEEnhanced" chooses
// between the programs configured in Setup ("EMail", "EMailSettings", "Browser")
// and the desktop's handler; both are read afresh at every hand-off.
//
// Nothing is run through a shell: a configured program starts with an argument
// list (its stored path whole, its options split into words as a shell would
// split them, an address as one argument), and an address from an entry is
// turned into a proper URL first, so no text in an entry can start a command.
//
// A hand-off that fails is told to the user in one message: what could not be
// opened and why. In program mode with no program named, the message names the
// box of the Preferences to fill.
#include <QString>
#include <QUrl>
#include <optional>

#include "platform/launcher/Launcher.h"

namespace Vesk {

// Values of the build (CMake cache options DORVANE_HOME_PAGE_ADDRESS and
// DORVANE_SUPPORT_MAIL_ADDRESS). Left empty, the home page is the installed help
// pages and there is no support address.
QString HomePageAddress();
// True when the build names a home page of its own (else it is the help pages).
bool HomePageConfigured();
QString SupportMailAddress();

// True when "IEEnhanced", trimmed and upper-cased, is "YES", or holds nothing (a
// new installation, whose Preferences show the box ticked).
bool ShellMode();

// The toolbar commands "Run E-Mail Program" and "Run Web Browser" (and the
// Phonebook menu items that run them): they hand over no address.
void RunEMailProgram();
void RunWebBrowser();

// An e-mail address to the mail program ("" opens an empty message in shell mode).
void SendMailTo(const QString &address);
// A web address from an entry: only http and https are opened; a bare address
// gets "http://"; anything else is refused with a message.
void OpenWebPage(const QString &address);
// The home page, for the about box's link (may be a local help page).
void OpenHomePage();
// The about box's mail link: a mail to the support address, or the help pages
// when the build names none.
void MailSupport();
// A file with the desktop's default program for its type, whatever "IEEnhanced" says.
void OpenAttachedFile(const QString &path);
// A file, its path as given, with the desktop's default program for its type.
void OpenFile(const QString &path);
// The desktop's default handler for a URL. An empty URL opens nothing.
void ShellStart(const QUrl &target);
// A folder in the desktop's file manager.
void OpenFolder(const QString &path);

// Tells the user what could not be done (`what`, e.g. "open the web page
// \"...\"") and why, when the hand-off failed. True when it went through.
bool Handed(const launcher::Outcome &outcome, const QString &what);

// The rules, for callers and tests.
QUrl MailToUrl(const QString &address);
enum class WebAddressCheck { Empty, Refused, Ok };
struct WebAddress {
    WebAddressCheck check = WebAddressCheck::Empty;
    QUrl url;
};
WebAddress ParseWebAddress(const QString &address);

}  // namespace Vesk
