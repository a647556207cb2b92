#pragma once
// The week window: six read-only day views with the appointments of the six days
// after the date selected in the month view, read through a store of the
// window's own. It only shows; every activation rebuilds it from the database.
#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <array>

#include "platform/calendarwidgets/SSMonth.h"

namespace sscal {
class SSDay;
}  // namespace sscal

namespace planner {

class AppointStore;

// The day shown in view k (1..6): the selected date plus k days.
QDate WeekViewDate(const QDate &selected, int k);
// "Week at Glance From " and the selected date's long form.
QString WeekWindowCaption(const QDate &selected);
// A view's caption: "dddd, mmmm d, yyyy".
QString WeekViewCaption(const QDate &day);
// The record source of one day's rows.

class WeekataGlance : public QWidget {
    Q_OBJECT
public:
    // Shows the window, loading it on first use; `month` is the month view whose
    // date each fill counts from. A window already loaded is brought forward,
    // which refills it.
    static WeekataGlance *Open(sscal::SSMonth *month, QWidget *parent = nullptr);
    static WeekataGlance *Existing();
    // Unloads the window when it is loaded (nothing otherwise), releasing its
    // hold on the planner database.
    static void UnloadExisting();

    ~WeekataGlance() override;

    void Form_Load();
    void Form_Activate();
    void Command1_Click();  // "&Close"

    sscal::SSDay *SSDay1;
    sscal::SSDay *SSDay2;
    sscal::SSDay *SSDay3;
    sscal::SSDay *SSDay4;
    sscal::SSDay *SSDay5;
    sscal::SSDay *SSDay6;
    QPushButton *Command1;

    std::array<sscal::SSDay *, 6> views() const { return {SSDay1, SSDay2, SSDay3, SSDay4, SSDay5, SSDay6}; }
    // How many fills have run (the window keeps no other state).
    int fillCount() const { return fills_; }
    // The appointments the views show.
    AppointStore &store() const { return *store_; }

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    WeekataGlance(sscal::SSMonth *month, QWidget *parent);
    void centre();
    void fillDay(sscal::SSDay *view, const QDate &day);

    QPointer<sscal::SSMonth> month_;
    AppointStore *store_ = nullptr;
    bool filling_ = false;
    int fills_ = 0;
};

}  // namespace planner
