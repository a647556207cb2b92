// One-page merge letters written to a PDF as a user with no printer receives
// them, their text in letters beyond the code page: right-to-left Hebrew and
// Arabic, which print as Qt shapes them, or Greek and Japanese, each character
// by its code; each timed beside the same letters with every such letter
// replaced by one of the code page's, character for character.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench/BenchBooks.h"
#include "platform/printer/Printer.h"
#include "viroda/rules/MergePrint.h"

namespace {

// The letters each turn prints (a hundredth in a smoke run).
constexpr int kLetters = 1000;

const QString &book() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.path() + QStringLiteral("/DATAY.RUQ");
        benchbooks::WriteBook(p, 4321, benchbooks::Fill::NameAndFixedAddress,
                              benchbooks::Smoke() ? kLetters / 100 : kLetters);
        return p;
    }();
    return path;
}

// A one-page letter of 24 lines, in paragraphs, of the lines `sentences` in turn.
QString letterOf(const QStringList &sentences) {
    QString text;
    for (int i = 1; i <= 24; ++i)
        text += i % 6 == 0 ? QStringLiteral("\r\n") : sentences[(i - 1) % sentences.size()] + QStringLiteral("\r\n");
    return text;
}

// The same text with each letter beyond the code page replaced by one of the
// code page's, its blanks, digits and stops kept.
QString inCodePage(const QString &text) {
    static const QString latin = QStringLiteral("abcdefghijklmnopqrstuvwxyzéàüñç");
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (out[i].unicode() > 0xFF) out[i] = latin[i % latin.size()];
    return out;
}

// Lines of about 70 characters, as a person would write them to a client.
const QStringList kRightToLeft = {
    QStringLiteral("שלום רב, אנו שמחים לבשר לך כי הזמנתך התקבלה ותישלח אליך בשבוע הבא."),
    QStringLiteral("نشكرك على ثقتك بنا، وسنبقى على اتصال معك لإبلاغك بكل جديد لدينا اليوم."),
    QStringLiteral("נשמח לעמוד לרשותך בכל שאלה, בטלפון 03-5551234 או בכתובת הדואר שלנו."),
    QStringLiteral("يسعدنا أن نقدم لك خصما خاصا بنسبة 15 بالمئة على طلبك القادم من متجرنا."),
};
const QStringList kGreekAndJapanese = {
    QStringLiteral("Αγαπητέ πελάτη, σας ευχαριστούμε για την παραγγελία σας στο κατάστημα."),
    QStringLiteral("ご注文いただき誠にありがとうございます。商品は来週お届けいたします。"),
    QStringLiteral("Θα χαρούμε να σας εξυπηρετήσουμε ξανά, στο τηλέφωνο 210-5551234 ή εδώ."),
    QStringLiteral("ご不明な点がございましたら、お気軽にお問い合わせください。敬具"),
};

viroda::MergeLetterStyle styleOf(const QString &text) {
    viroda::MergeLetterStyle s;
    s.text = text;
    s.fontName = QStringLiteral("Arial");
    s.fontSize = 10;
    s.date = QStringLiteral("14-Dec-26");
    s.signature = QStringLiteral("Sincerely,\r\n\r\nAnn Lee");
    return s;
}

// The letters of `sentences` to the file, timed beside the same letters in the
// code page's letters, the counter "codepage".
void MergeLettersBeyondCodePage(benchmark::State &state, const QStringList &sentences) {
    benchbooks::NoPrinter files(state);
    if (state.error_occurred()) return;
    printer::Printer().setScaleMode(printer::vbInches);
    viroda::MergeList entries;
    viroda::CollectMergeEntries(book(), false, QStringLiteral("Dear Sir or Madam"), entries);
    const QString text = letterOf(sentences);
    const viroda::MergeLetterStyle beyond = styleOf(text), plain = styleOf(inCodePage(text));
    int written = 0;
    const auto timed = [&](const viroda::MergeLetterStyle &style) {
        const double seconds = benchbooks::Seconds([&] {
            const Vesk::PrintCancel cancel;
            viroda::PrintMergeLetters(entries, style, cancel);
        });
        written += files.takeFiles();
        return seconds;
    };
    benchbooks::TimeBeside(
        state, [&] { return timed(beyond); }, [&] { return timed(plain); }, "codepage");
    state.counters["files"] = benchmark::Counter(written, benchmark::Counter::kAvgIterations);
}

void BM_MergeLettersRightToLeft(benchmark::State &state) {
    MergeLettersBeyondCodePage(state, kRightToLeft);
}
void BM_MergeLettersGreekAndJapanese(benchmark::State &state) {
    MergeLettersBeyondCodePage(state, kGreekAndJapanese);
}
const benchbooks::Shape kShape = [](benchmark::internal::Benchmark *b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime();
};
[[maybe_unused]] const int kRightToLeftBench =
    benchbooks::AddBenchmark("BM_MergeLettersRightToLeft", BM_MergeLettersRightToLeft, 7, kShape);
[[maybe_unused]] const int kGreekJapaneseBench =
    benchbooks::AddBenchmark("BM_MergeLettersGreekAndJapanese", BM_MergeLettersGreekAndJapanese, 7, kShape);
[[maybe_unused]] const int kRightToLeftRatio =
    benchbooks::AddRatio("1,000 one-page letters in Hebrew and Arabic to a PDF / the same in the code page's letters",
                         "BM_MergeLettersRightToLeft", "codepage", 3.0);
[[maybe_unused]] const int kGreekJapaneseRatio =
    benchbooks::AddRatio("1,000 one-page letters in Greek and Japanese to a PDF / the same in the code page's letters",
                         "BM_MergeLettersGreekAndJapanese", "codepage", 1.5);

}  // namespace
