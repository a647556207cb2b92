// A crowded day in the day view: painting, a pointer move over it and a click
// on a block, with every block overlapping the others, and a block holding a
// megabyte of text. Each runs at 50 and at 5,000 blocks: the layout is made once
// per change of the blocks, so the 5,000 figures stay within a frame (20 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <memory>

#include "bench/BenchBooks.h"
#include "platform/calendarwidgets/SSDay.h"

namespace {

void ensureApplication() {
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "dorvane_bench";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// `count` blocks, all overlapping: each runs from a quarter hour between 8:00
// and 10:45 to one in the afternoon, so every one shares the morning.
std::unique_ptr<sscal::SSDay> crowdedDay(int count) {
    ensureApplication();
    auto day = std::make_unique<sscal::SSDay>();
    day->resize(700, 600);
    day->show();
    for (int i = 0; i < count; ++i) {
        const int begin = 8 * 60 + (i % 12) * 15;
        const int end = 13 * 60 + (i % 8) * 30;
        day->Tasks().Add(QStringLiteral("%1:%2 AM").arg(begin / 60).arg(begin % 60, 2, 10, QLatin1Char('0')),
                         QStringLiteral("%1:%2 PM")
                             .arg(end / 60 - 12 == 0 ? 12 : end / 60 - 12)
                             .arg(end % 60, 2, 10, QLatin1Char('0')),
                         QStringLiteral("Appointment %1 with a longer description").arg(i));
    }
    day->scrollToMinutes(8 * 60);
    return day;
}

void paint(sscal::SSDay &day, QImage &image) {
    image.fill(Qt::white);
    day.viewport()->render(&image);
}

void BM_DayPaintOverlapping(benchmark::State &state) {
    auto day = crowdedDay(int(state.range(0)));
    QImage image(day->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    paint(*day, image);  // the first paint lays the blocks out
    for (auto _ : state) paint(*day, image);
    state.counters["blocks"] = day->Tasks().Count();
}
[[maybe_unused]] const int kDayPaintOverlapping = benchbooks::AddBenchmark(
    "BM_DayPaintOverlapping", BM_DayPaintOverlapping, 0,
    [](benchmark::internal::Benchmark *b) { b->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond); });

// A change of the blocks lays them out afresh on the next paint.
void BM_DayLayoutAfterChange(benchmark::State &state) {
    auto day = crowdedDay(int(state.range(0)));
    QImage image(day->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        day->Tasks().Add(QStringLiteral("9:00 AM"), QStringLiteral("9:30 AM"), QStringLiteral("one more"));
        state.ResumeTiming();
        paint(*day, image);
    }
}
[[maybe_unused]] const int kDayLayoutAfterChange = benchbooks::AddBenchmark(
    "BM_DayLayoutAfterChange", BM_DayLayoutAfterChange, 20,
    [](benchmark::internal::Benchmark *b) { b->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond); });

void sendMouse(sscal::SSDay &day, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), day.viewport()->mapToGlobal(QPointF(pos)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(day.viewport(), &e);
}

void BM_DayPointerMoveOverlapping(benchmark::State &state) {
    auto day = crowdedDay(int(state.range(0)));
    const QPoint at(day->viewport()->width() / 2, day->yForMinutes(11 * 60));
    int k = 0;
    for (auto _ : state) sendMouse(*day, QEvent::MouseMove, at + QPoint(0, (k++ % 5)), Qt::NoButton);
}
[[maybe_unused]] const int kDayPointerMoveOverlapping = benchbooks::AddBenchmark(
    "BM_DayPointerMoveOverlapping", BM_DayPointerMoveOverlapping, 0,
    [](benchmark::internal::Benchmark *b) { b->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond); });

void BM_DayClickSelectsBlock(benchmark::State &state) {
    auto day = crowdedDay(int(state.range(0)));
    const QRect r = day->taskRect(0);
    const QPoint at =
        r.isValid() && r.width() > 0 ? r.center() : QPoint(day->viewport()->width() / 2, day->yForMinutes(11 * 60));
    for (auto _ : state) {
        sendMouse(*day, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(*day, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
}
[[maybe_unused]] const int kDayClickSelectsBlock = benchbooks::AddBenchmark(
    "BM_DayClickSelectsBlock", BM_DayClickSelectsBlock, 0,
    [](benchmark::internal::Benchmark *b) { b->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond); });

// One block whose text is `range` bytes: a paint lays out only what shows.
void BM_DayPaintHugeText(benchmark::State &state) {
    ensureApplication();
    sscal::SSDay day;
    day.resize(700, 600);
    day.show();
    day.Tasks().Add(QStringLiteral("9:00 AM"), QStringLiteral("10:00 AM"),
                    QString(int(state.range(0)), QLatin1Char('x')));
    day.scrollToMinutes(8 * 60);
    QImage image(day.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) paint(day, image);
}
[[maybe_unused]] const int kDayPaintHugeText = benchbooks::AddBenchmark(
    "BM_DayPaintHugeText", BM_DayPaintHugeText, 0,
    [](benchmark::internal::Benchmark *b) { b->Arg(100)->Arg(16 << 20)->Unit(benchmark::kMillisecond); });

}  // namespace
