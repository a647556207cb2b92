// What the user sees of each pane: no two shown controls of the window's client
// area overlap, none lies outside it, and every button says what it is. Set
// DORVANE_SHOT_DIR to also keep a picture of each pane.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "CalendarHarness.h"
#include "tests/testsupport/BookFixtures.h"

using harness::CalendarHarness;
using shell::Calendar;

namespace {

// Collects only the direct children of `parent` that are widgets, not explicitly hidden and not
// top-level windows. Leaving hidden ones out lets the controls of panes that are switched off
// share space with the shown pane. A pop-up or dialog parented here is left out too, because it
// does not sit in the client area.
std::vector<QWidget *> ShownChildren(QWidget *parent) {
    std::vector<QWidget *> out;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isHidden() && !w->isWindow()) out.push_back(w);
    }
    return out;
}

// Each shown child must lie inside the parent's own rectangle, and each unordered pair is compared
// once, because `j` starts after `i`: four children give six pair checks. Touching edges do not
// count, so a control ending at x=99 and one starting at x=100 pass.
void CheckNoOverlap(QWidget *parent) {
    const std::vector<QWidget *> shown = ShownChildren(parent);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i]->objectName().toStdString());
        EXPECT_TRUE(parent->rect().contains(shown[i]->geometry())) << "outside " << parent->objectName().toStdString();
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << "overlaps " << shown[j]->objectName().toStdString();
    }
}

// The book is written before the start-up so that the window loads these three entries. Their long
// names put the widths of the phonebook's controls to the test.
TEST(Layout, NoShownControlsOverlapInAnyPane) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(),
                           {testsupport::Person(QStringLiteral("Abernathy-Wolcott"), QStringLiteral("Alexandra")),
                            testsupport::Company(QStringLiteral("Acme Precision Instruments of America")),
                            testsupport::Person(QStringLiteral("adams"), QStringLiteral("Al"))});
    Calendar &w = h.start();
    // The first entry is selected before any pane switch, so the phonebook pane is laid out with a
    // current entry.
    w.phonebook().List1->setCurrentRow(0);
    const QString shots = qEnvironmentVariable("DORVANE_SHOT_DIR");
    const char *names[3] = {"planner", "phonebook", "dialer"};
    // The pane index doubles as the index into `names`, so 0, 1 and 2 are the planner, the
    // phonebook and the dialer.
    for (int pane : {0, 1, 2}) {
        SCOPED_TRACE(names[pane]);
        w.Picture1_Click(pane);
        CheckNoOverlap(w.centralWidget());
        // The two inner panels are checked as parents of their own controls, but only while their
        // pane shows them.
        for (QWidget *panel : {static_cast<QWidget *>(w.phonebook().Picture2), static_cast<QWidget *>(w.dialer().Picture3)})
            if (!panel->isHidden()) CheckNoOverlap(panel);
        // The search reaches every push button of the window, so each caption must be non-empty
        // even on hidden panes. The width is measured only for buttons the window actually shows.
        for (QPushButton *b : w.findChildren<QPushButton *>()) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_FALSE(b->text().isEmpty());
            if (b->isHidden() || !b->isVisibleTo(&w)) continue;
            // The caption fits the button.
            const int textWidth = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
            EXPECT_LE(textWidth, b->width() - 2);
        }
        // The picture folder is created on demand, one file per pane, such as "planner.png".
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            w.grab().save(shots + QStringLiteral("/") + QString::fromLatin1(names[pane]) + QStringLiteral(".png"));
        }
    }
}

}  // namespace
