#pragma once
// What the printing tests share: a fresh home with its settings and books, a
// fixed date, the recording printer, hosts that stand in for the main window
// (contact-list font, status panel, printer icon, event points) in a report and
// in the print of the selected entry, and the check that every word of a
// printed file stays within its page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "books/rules/BookFile.h"
#include "common/PrinterIcon.h"
#include "common/Vesk.h"
#include "platform/printer/Printer.h"
#include "platform/printer/QtPrintBackend.h"
#include "printing/Form6.h"
#include "printing/rules/EntryPage.h"
#include "printing/rules/PrintState.h"
#include "printing/rules/ReportRun.h"
#include "reminders/rules/ReminderPrints.h"
#include "telephony/Faxer.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/PdfText.h"
#include "tests/testsupport/RecordingPrinter.h"
#include "tests/testsupport/TestSupport.h"

namespace printtest {

// Stands in for the main window for the print of the selected entry: the
// entry of the book's key `line`, the contact list's font, and what the print
// tells the status panel and the printer icon.
struct EntryHost : printing::EntryPageHost {
    QString line, font = QStringLiteral("Arial");
    double size = 10;
    QString book = books::YellowBookFile;
    QStringList statuses;
    bool icon = false;
    books::ContactEntry selectedEntry() const override { return books::ContactEntryOfKey(line); }
    QString listFontName() const override { return font; }
    double listFontSize() const override { return size; }
    QString bookFileName() const override { return book; }
    void setStatus(const QString &text) override { statuses << text; }
    void showPrinterIcon(bool shown) override { icon = shown; }
    void processEvents() override {}
};

struct FakeHost : printing::PrintHost {
    QString fontName = QStringLiteral("Arial");
    double fontSize = 10;
    int color = 0;
    QStringList statuses;
    bool iconShown = false;
    int iconShows = 0;
    int events = 0;
    std::function<void(int)> onEvents;  // told the number of the event point
    std::vector<int> mergeBooks;        // the book of each merge print

    QString listFontName() const override { return fontName; }
    double listFontSize() const override { return fontSize; }
    int listTextColor() const override { return color; }
    void setStatus(const QString &text) override { statuses << text; }
    void showPrinterIcon(bool shown) override {
        iconShown = shown;
        if (shown) ++iconShows;
    }
    void processEvents() override {
        ++events;
        if (onEvents) onEvents(events);
    }
    Vesk::PrintCancel &printCancel() override { return cancel; }
    void printMergeDocument(int book) override { mergeBooks.push_back(book); }
    Vesk::PrintCancel cancel;
};

// A paragraph typed as one line of 602 characters and 114 words: wider than any
// page.
inline QString LongParagraph() {
    return QStringLiteral(
        "Thank you for your order of the fourteenth. We are glad to tell you that each item you asked for is in stock "
        "and will leave our warehouse on Monday morning, packed with care and insured for its full value. Should you "
        "wish to change the delivery address, add a further item or arrange a different day, simply call our office "
        "or reply to this letter before Friday noon, and we shall see to it at once. Our new catalogue, which comes "
        "with this letter, shows the spring range of garden furniture, lamps and tools at the prices that held last "
        "year. As a valued customer you may claim a tenth off your order.");
}

// The height of one printed line in a font, in inches.
// The events of a day of two appointments, 9 to 10 with `first` and 11 to 12
// with `second`, printed in Arial 12.
inline void PrintDayOfTwo(const QString &first, const QString &second) {
    reminders::DayEventsPage page;
    page.fontName = QStringLiteral("Arial");
    page.fontSize = 12;
    page.dateCaption = QStringLiteral("Monday, December 14, 2026");
    page.appointments = {{QStringLiteral("09:00"), QStringLiteral("10:00"), first},
                         {QStringLiteral("11:00"), QStringLiteral("12:00"), second}};
    reminders::PrintDayEvents(page);
}

// The fax sent through the device in row `row` of the fax window, as a user
// picks it and clicks its buttons.
inline void SendFaxOn(telephony::Faxer &fax, int row) {
    QListWidgetItem *device = fax.List1->item(row);
    ASSERT_NE(device, nullptr);
    QTest::mouseClick(fax.List1->viewport(), Qt::LeftButton, {}, fax.List1->visualItemRect(device).center());
    QTest::mouseClick(fax.Command1, Qt::LeftButton);
    QTest::mouseClick(fax.Command2, Qt::LeftButton);
}

inline double LineHeight(const QString &font, double size) {
    return QFontMetricsF(printer::MakePrintFont(font, size, false, false)).height() / printer::kFontDotsPerInch;
}

// Every word of a printed file, read back, ends within its page's cut:
// `cut(sheet)` points from the left edge of a sheet of that size. Each word
// past it fails the test (the first five are named). Returns the word that ends
// furthest right, null when the file holds none.
inline const testsupport::PdfWord *ExpectEveryWordWithinItsPage(const testsupport::PdfText &text,
                                                                const std::function<double(QSizeF sheet)> &cut) {
    const testsupport::PdfWord *widest = nullptr;
    int past = 0;
    for (const testsupport::PdfWord &w : text.words) {
        if (!widest || w.xMax > widest->xMax) widest = &w;
        const double edge = cut(text.pages.at(static_cast<size_t>(w.page - 1)));
        if (w.xMax > edge + 1e-3 && ++past <= 5)
            ADD_FAILURE() << "page " << w.page << ": \"" << w.text.toStdString() << "\" ends at " << w.xMax
                          << " pt, past the cut at " << edge;
    }
    EXPECT_EQ(past, 0) << "words past the cut";
    return widest;
}

// The right edge of the printable area of a sheet, in points from its left edge.
inline double PrintableRight(QSizeF sheet) {
    return sheet.width() - 72 * printer::kDefaultMargin;
}

// What the pause between the books of a job does in place of its wait, for as
// long as it lives.
struct PauseHook {
    explicit PauseHook(std::function<void(int seconds)> pause) { printing::SetPauseBetweenBooks(std::move(pause)); }
    ~PauseHook() { printing::SetPauseBetweenBooks(nullptr); }
    PauseHook(const PauseHook &) = delete;
    PauseHook &operator=(const PauseHook &) = delete;
};

struct Fixture {
    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    testsupport::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 30))};
    testsupport::RecordingPrinter printer;
    FakeHost host;

    Fixture() {
        QDir().mkpath(home.dataFolder());
        // A run's clock moves on by one pace each time it is read: the status
        // tells every page, as it does on a printer that takes its time.
        printing::SetProgressClock([at = qint64(0)]() mutable { return at += printing::ProgressPace; });
    }
    ~Fixture() { printing::SetProgressClock(nullptr); }
    static QString bookPath(int book) {
        return books::BookFilePath(book == 2 ? books::WhiteBookFile : books::YellowBookFile);
    }
    void writeBook(int book, const std::vector<books::ContactRecord> &records) {
        const QString path = bookPath(book);
        QDir().mkpath(QFileInfo(path).absolutePath());
        testsupport::WriteBook(path, records);
    }
    printing::ReportFigures run(printing::ReportKind kind, printing::PageStyle style, int book = 1) {
        return printing::RunReport(kind, style, book, host);
    }
    // The printed texts of one page (0: all pages).
    std::vector<printer::TextItem> texts(int page = 0) const {
        std::vector<printer::TextItem> out;
        for (const auto &e : printer.events())
            if (e.kind == testsupport::PrintEvent::Text && (page == 0 || e.page == page)) out.push_back(e.text);
        return out;
    }
    int pages() const {
        int n = 0;
        for (const auto &e : printer.events())
            if (e.kind == testsupport::PrintEvent::PageStart) n = std::max(n, e.page);
        return n;
    }
};

}  // namespace printtest
