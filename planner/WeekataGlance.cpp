/*
 * A view-only week window with six read-only day views in a three-by-two grid, fed by an
 * appointment store owned by the window itself. Each WindowActivate event runs Form_Load.
 * Form_Load recentres the window, points the store at the planner database and sets the caption
 * from the month view's date. It then clears every view and fills them with the six following
 * days. closeEvent detaches the store from the file, and the destructor frees g_week for the next
 * Open.
 */
#include "planner/WeekataGlance.h"

#include <QCloseEvent>
#include <QEvent>
#include <QScreen>

#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "planner/PlannerPane.h"
#include "planner/rules/AppointStore.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/clock/Clock.h"

namespace planner {

// k = 1 is the day after the selected date, so the selected day itself is never shown. A Monday
// selection shows Tuesday through Sunday.
QDate WeekViewDate(const QDate &selected, int k) {
    return selected.addDays(k);
}

QString WeekWindowCaption(const QDate &selected) {
    return QStringLiteral("Week at Glance From ") + clk::Format(selected, QStringLiteral("Long Date"));
}

QString WeekViewCaption(const QDate &day) {
    return clk::Format(day, QStringLiteral("dddd, mmmm d, yyyy"));
}

namespace {
QPointer<WeekataGlance> g_week;
}

WeekataGlance *WeekataGlance::Existing() {
    return g_week.data();
}

WeekataGlance *WeekataGlance::Open(sscal::SSMonth *month, QWidget *parent) {
    return Vesk::OpenOnce(g_week, [&] { return Vesk::Loaded(new WeekataGlance(month, parent)); });
}

// Closing goes through the button's handler, so closeEvent releases the database file.
void WeekataGlance::UnloadExisting() {
    if (g_week) g_week->Command1_Click();
}

WeekataGlance::WeekataGlance(sscal::SSMonth *month, QWidget *parent) : QWidget(parent, Qt::Window), month_(month) {
    using namespace Vesk;
    setObjectName(QStringLiteral("WeekataGlance"));
    setWindowTitle(QStringLiteral("Week at a Glance"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFont(Vesk::DialogFont());
    setFixedSize(Vesk::TwipsToPixels(8670), Vesk::TwipsToPixels(7035));

    // i % 3 picks the column and i < 3 picks the top row. For example, i = 4 gives left 2880 and
    // top 3360, the middle view of the bottom row.
    const int lefts[] = {0, 2880, 5760};
    sscal::SSDay **members[] = {&SSDay1, &SSDay2, &SSDay3, &SSDay4, &SSDay5, &SSDay6};
    for (int i = 0; i < 6; ++i) {
        auto *view = Make<sscal::SSDay>(this, QStringLiteral("SSDay%1").arg(i + 1),
                                        {lefts[i % 3], i < 3 ? 0 : 3360, 2895, 3345});
        view->setReadOnly(true);
        view->setFont(QFont(QStringLiteral("Arial"), 6));
        *members[i] = view;
    }
    // Parented to the window, so it is destroyed along with it.
    store_ = new planner::AppointStore(this);
    Command1 = MakeButton(this, "Command1", {6840, 6750, 1695, 255}, QStringLiteral("&Close"));
    OnClick(Command1, this, &WeekataGlance::Command1_Click);

    SetTabChain({SSDay1, SSDay2, SSDay3, SSDay4, SSDay5, SSDay6, Command1});
}

WeekataGlance::~WeekataGlance() {
    if (g_week == this) g_week = nullptr;
}

// Any activation, including coming back from another window, refills every view.
bool WeekataGlance::event(QEvent *e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QWidget::event(e);
}

void WeekataGlance::closeEvent(QCloseEvent *e) {
    // The database is released now, not when the deferred deletion runs: the
    // Preferences copy the file straight after unloading this window.
    store_->useFile(QString());
    QWidget::closeEvent(e);
}

void WeekataGlance::Form_Activate() {
    Form_Load();
}

void WeekataGlance::Command1_Click() {
    close();
}

void WeekataGlance::centre() {
    const QScreen *s = screen();
    if (!s) return;
    const QRect screenRect = s->geometry();
    // The frame geometry includes the title bar, so the whole window is centred. Without a screen,
    // the window stays where it is.
    const QRect frame = frameGeometry();
    move(screenRect.left() + (screenRect.width() - frame.width()) / 2,
         screenRect.top() + (screenRect.height() - frame.height()) / 2);
}

void WeekataGlance::Form_Load() {
    // The fill runs to its end without yielding, so it is never entered twice.
    if (filling_) return;
    filling_ = true;
    // A fill passes over what fails without a message.
    store_->setQuiet(true);
    // Counted before the fill, so a fill that finds nothing still counts.
    ++fills_;
    centre();
    store_->useFile(planner::PlannerDatabasePath());
    // month_ becomes null if the month view is destroyed, and today's date is used instead.
    const QDate selected = month_ ? month_->date() : clk::Today();
    setWindowTitle(planner::WeekWindowCaption(selected));
    // All views are emptied first, so a day whose read fails shows no rows instead of rows from an
    // earlier fill.
    for (sscal::SSDay *view : views()) view->Tasks().RemoveAll();
    for (int k = 1; k <= 6; ++k) fillDay(views()[size_t(k - 1)], planner::WeekViewDate(selected, k));
    store_->setQuiet(false);
    filling_ = false;
}

void WeekataGlance::fillDay(sscal::SSDay *view, const QDate &day) {
    std::vector<planner::Appointment> rows;
    if (store_->dayAppointments(day, &rows)) {
        sscal::SSTasks &tasks = view->Tasks();
        for (const planner::Appointment &row : rows) {
            const int index = tasks.Add(row.begin, row.end, row.desc);
            // A row whose times are no times of day is passed over, not shown wrongly.
            if (index >= 0) tasks.Item(index).setTagVariant(planner::BlockTag(row));
        }
    }
    // The caption font is reset on every fill, to Arial 8 and not bold, even for a view whose rows
    // could not be read.
    QFont second = view->secondFont();
    second.setPointSize(8);
    second.setBold(false);
    second.setFamily(QStringLiteral("Arial"));
    view->setSecondFont(second);
    view->setCaption(planner::WeekViewCaption(day));
    view->Refresh();
}

}  // namespace planner
