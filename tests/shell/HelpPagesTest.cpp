// The help pages as the help window reads them: every menu item's topic opens a
// page, at an anchor the page has, that tells of that command; every link leads
// somewhere; every window a user meets is told of; no page promises later work.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

#include "CalendarHarness.h"
#include "common/HelpTopics.h"
#include "platform/files/Paths.h"
#include "platform/help/Help.h"

using harness::CalendarHarness;
using shell::Calendar;

namespace {

QDir HelpFolder() {
    return QDir(paths::ShareFolder() + QStringLiteral("/help"));
}

QString Source(const QString &page) {
    QFile f(HelpFolder().filePath(page));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The page as the help window shows it: its text and its anchors.
struct ReadPage {
    bool found = false;
    QString text;
    QSet<QString> anchors;
};

ReadPage Read(const QString &page) {
    ReadPage read;
    const QString html = Source(page);
    read.found = !html.isEmpty();
    QTextDocument doc;
    doc.setHtml(html);
    read.text = doc.toPlainText().simplified();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (const QString &name : it.fragment().charFormat().anchorNames()) read.anchors.insert(name);
    return read;
}

// A menu caption as a person reads it: no access mark, no trailing dots.
QString Spoken(QString caption) {
    caption.remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char('.'))) caption.chop(1);
    return caption;
}

// F1 on any item of the menus (and on a menu's title) opens a page that exists,
// at an anchor it has, and that page names the command.
TEST(HelpTopics, EveryMenuItemsTopicOpensAPageAboutIt) {
    CalendarHarness h;
    Calendar &w = h.start();
    int topics = 0;
    for (QAction *a : w.findChildren<QAction *>()) {
        const int topic = a->property("helpTopic").toInt();
        if (!topic) continue;
        ++topics;
        const help::Location at = help::SplitLocation(Vesk::HelpPageForTopic(topic));
        SCOPED_TRACE(QStringLiteral("%1 (topic %2) -> %3#%4").arg(a->text()).arg(topic).arg(at.page, at.anchor).toStdString());
        EXPECT_NE(at.page, QStringLiteral("index.html"));
        const ReadPage page = Read(at.page);
        ASSERT_TRUE(page.found);
        if (!at.anchor.isEmpty()) {
            EXPECT_TRUE(page.anchors.contains(at.anchor));
        }
        EXPECT_TRUE(page.text.contains(Spoken(a->text()), Qt::CaseInsensitive));
    }
    EXPECT_GT(topics, 40);
}

// Every topic the pages answer resolves, also those no menu item carries now.
TEST(HelpTopics, EveryTopicKeyResolvesToAnExistingAnchor) {
    for (const Vesk::HelpTopicPage &t : Vesk::HelpTopicPages) {
        const help::Location at = help::SplitLocation(QString::fromLatin1(t.page));
        SCOPED_TRACE(t.page);
        const ReadPage page = Read(at.page);
        ASSERT_TRUE(page.found);
        if (!at.anchor.isEmpty()) {
            EXPECT_TRUE(page.anchors.contains(at.anchor));
        }
    }
    EXPECT_EQ(Vesk::HelpPageForTopic(99), QStringLiteral("index.html"));
}

// F1 reaches the help window with the page and its anchor.
TEST(HelpTopics, F1OpensTheTopicsSection) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.ShowHelpTopic(2);
    ASSERT_EQ(h.help->opened.size(), 1u);
    const help::Location at = help::SplitLocation(h.help->opened.front());
    EXPECT_TRUE(at.page.endsWith(QStringLiteral("/help/reminders.html")));
    EXPECT_EQ(at.anchor, QStringLiteral("alarms"));
    EXPECT_TRUE(QFile::exists(at.page));
}

// Every link between the pages leads to a page that exists and to an anchor it has.
TEST(HelpPages, EveryLinkLeadsToAPageAndAnchorThatExist) {
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    const QStringList pages = HelpFolder().entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString &page : pages) {
        auto links = href.globalMatch(Source(page));
        while (links.hasNext()) {
            const QString link = links.next().captured(1);
            SCOPED_TRACE((page + QStringLiteral(" -> ") + link).toStdString());
            if (link.contains(QLatin1Char(':'))) continue;  // outside the pages
            const help::Location at = help::SplitLocation(link);
            const ReadPage target = Read(at.page.isEmpty() ? page : at.page);
            ASSERT_TRUE(target.found);
            if (!at.anchor.isEmpty()) {
                EXPECT_TRUE(target.anchors.contains(at.anchor));
            }
        }
    }
}

// Each window a user meets is named, by its caption, on the page about its work.
TEST(HelpPages, EveryWindowIsToldOfOnItsPage) {
    const struct {
        const char *caption, *page;
    } windows[] = {
        {"Add Entry", "phonebook.html"},          {"Edit Entry", "phonebook.html"},
        {"Other Associates", "phonebook.html"},   {"Backup Phonebooks", "data.html"},
        {"Schedule Event", "planner.html"},       {"Week at a Glance", "planner.html"},
        {"Alarms", "reminders.html"},             {"Task Manager - To Do", "reminders.html"},
        {"Weekly Repetitive Tasks", "reminders.html"}, {"Monthly Repetitive Tasks", "reminders.html"},
        {"Marivex", "reminders.html"},            {"Events for Today", "reminders.html"},
        {"Incoming Call Report", "telephony.html"}, {"Send Fax", "telephony.html"},
        {"Search...", "viroda.html"},             {"Signature...", "viroda.html"},
        {"Print", "printing.html"},               {"Create Envelope", "printing.html"},
        {"Import Wizard", "exchange.html"},       {"Planner Importer", "exchange.html"},
        {"KivCalc", "tools.html"},                {"Run...", "tools.html"},
        {"About", "tools.html"},                  {"Preferences", "preferences.html"},
        {"Search Database", "search.html"},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.caption);
        EXPECT_TRUE(Read(QString::fromLatin1(w.page)).text.contains(QString::fromLatin1(w.caption)));
    }
}

// The facts a Linux user needs: where things are kept, which device a port is,
// where printing goes without a printer, what reads Access files.
TEST(HelpPages, TellWhereThingsAreOnThisSystem) {
    const struct {
        const char *page, *fact;
    } facts[] = {
        {"data.html", "~/.local/share/Dorvane"},
        {"data.html", "~/.config/Dorvane/settings.sqlite"},
        {"telephony.html", "/dev/ttyS"},
        {"telephony.html", "ComDevice"},
        {"printing.html", "~/Documents"},
        {"printing.html", "Dorvane print"},
        {"exchange.html", "dorvane-access-reader"},
    };
    for (const auto &f : facts) {
        SCOPED_TRACE(std::string(f.page) + ": " + f.fact);
        EXPECT_TRUE(Read(QString::fromLatin1(f.page)).text.contains(QString::fromLatin1(f.fact)));
    }
}

// No page speaks of commands that do nothing or of work still to come.
TEST(HelpPages, NoPageSpeaksOfUnfinishedWork) {
    const QStringList stale{QStringLiteral("for now"), QStringLiteral("do nothing"), QStringLiteral("does nothing"),
                            QStringLiteral("not part of this version"), QStringLiteral("not yet"),
                            QStringLiteral("kiv.chm"), QStringLiteral("kiv.hlp")};
    for (const QString &page : HelpFolder().entryList({QStringLiteral("*.html")}, QDir::Files)) {
        const QString text = Read(page).text;
        for (const QString &phrase : stale)
            EXPECT_FALSE(text.contains(phrase, Qt::CaseInsensitive)) << page.toStdString() << ": " << phrase.toStdString();
    }
}

// Captions are written as they are seen on the screen: without the "&" that marks
// the access key in the program's own texts.
TEST(HelpPages, CaptionsAreWrittenAsTheyAreSeen) {
    const QRegularExpression accessMark(QStringLiteral("&[A-Za-z]"));
    for (const QString &page : HelpFolder().entryList({QStringLiteral("*.html")}, QDir::Files)) {
        const QRegularExpressionMatch m = accessMark.match(Read(page).text);
        EXPECT_FALSE(m.hasMatch()) << page.toStdString() << ": " << m.captured().toStdString();
    }
}

}  // namespace
