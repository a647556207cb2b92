/*
 * Runs the merge print. It asks the signature window for a signature and waits for it in a nested
 * event loop, then reads the chosen book's entries and prints one letter for each, using the box's
 * text, font and colour. A file-wide flag marks a run under way, so a second call only brings the
 * signature window forward. The box is held through a guarded pointer because it can be closed
 * while the loop waits. The printer's orientation is saved and restored, and the cancel flag is
 * cleared at the end.
 */
#include "viroda/MergeDocument.h"

#include <QApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <optional>

#include "books/rules/BookFile.h"
#include "common/Options.h"
#include "common/PrinterIcon.h"
#include "common/ProgramTitles.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "platform/clock/Clock.h"
#include "platform/fonts/Colors.h"
#include "platform/printer/Printer.h"
#include "platform/waits/Waits.h"
#include "viroda/Form9.h"
#include "viroda/rules/LetterText.h"
#include "viroda/rules/MergePrint.h"
#include "viroda/rules/ViroDaDocument.h"

namespace viroda {

namespace {

// Set from the start of the signature wait until printing ends, and cleared on each return after
// it is set.
bool g_running = false;

// Waits for the signature window's answer: the signature confirmed with OK, or
// nothing for Cancel and for a window closed by its frame.
std::optional<QString> ConfirmedSignature() {
    Form9 *window = Form9::Open();
    std::optional<QString> signature;
    QEventLoop wait;
    // The wait loop is the connection's context, so the lambda cannot outlive the local signature
    // it writes to.
    QObject::connect(window, &Form9::Answered, &wait, [window, &signature] {
        if (window->SignatureResult == 1) signature = window->SignatureText;
    });
    // The loop ends on destroyed, not on Answered, so a window closed by its frame ends the wait
    // too and leaves signature empty.
    QObject::connect(window, &QObject::destroyed, &wait, &QEventLoop::quit);
    const waits::Waiting mark(QStringLiteral("the merge print waiting for its signature window"));
    wait.exec();
    return signature;
}

}  // namespace

bool MergePrintRunning() {
    return g_running;
}

void PrintMergeDocument(QPlainTextEdit *box, int book, Vesk::PrintCancel &cancel) {
    if (g_running) {
        // During printing the window is already gone, so nothing happens.
        if (Form9::Existing()) Form9::Open();
        return;
    }
    g_running = true;
    const QPointer<QPlainTextEdit> source(box);
    const std::optional<QString> signature = ConfirmedSignature();
    // The box may have been deleted while the loop ran; then nothing is printed.
    if (!signature || !source) {
        g_running = false;
        return;
    }

    Vesk::ShowHint(Vesk::PrintingStatus);
    Vesk::ShowPrinterBusy(true);
    const QString bookPath = books::BookFilePath(book == 2 ? books::WhiteBookFile : books::YellowBookFile);
    MergeList entries;
    QString error;
    int counted = 0;
    // Events run while the book is read, every few records: enough for the
    // program to answer, little enough for a book of many entries.
    const bool read = CollectMergeEntries(
        bookPath, OptionIsOnStrictly(Vesk::LetterTabOption), StoredText(Vesk::DefaultSalOption), entries,
        [&counted] {
            // Events run on every 256th record: a book of 1000 records runs them three times, at
            // 256, 512 and 768.
            if (++counted % 256 == 0) QCoreApplication::processEvents();
        },
        &error);
    // Runs the events left after the last batch of records.
    QCoreApplication::processEvents();
    if (!read) books::ReportBookError(error);

    printer::PrinterObject &p = printer::Printer();
    const printer::PageOrientation orientation = p.Orientation();
    // When the read failed, no letter is printed, but EndDoc, the hints and the orientation are
    // still handled below.
    if (read && source) {
        p.setOrientation(printer::vbPRORPortrait);
        p.setScaleMode(printer::vbInches);
        Vesk::ShowHint(QStringLiteral("Printing: Merge Document   Page 1"));
        Vesk::ShowHint(QStringLiteral("Printing: Merge Document"));

        MergeLetterStyle style;
        QString text = source->document()->toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        style.text = DocumentText(text);
        style.fontName = source->font().family();
        style.fontSize = source->font().pointSizeF();
        style.color = colors::ToBgr(source->palette().color(QPalette::Text));
        // The date is formatted once, so every letter of the run shows the same date.
        style.date = clk::Format(clk::Today(), QStringLiteral("Medium Date"));
        style.signature = *signature;
        // Events run before each letter, so the busy icon can cancel the run.
        PrintMergeLetters(entries, style, cancel, [] {
            Vesk::ShowHint(Vesk::PrintingStatus);
            const waits::Waiting mark(QStringLiteral("a merge print between its letters"));
            QCoreApplication::processEvents();
        });
    }

    p.EndDoc();
    Vesk::ShowPrinterBusy(false);
    Vesk::ShowHint(Vesk::ProgramStatusTitle);
    cancel.clear();
    p.setOrientation(orientation);
    g_running = false;
}

}  // namespace viroda
