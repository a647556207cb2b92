// The common dialog: persistent properties, cancel, size limits, filters, and
// the printer choice.
#include "platform/commondialog/CommonDialog.h"
#include "platform/commondialog/FontColorDialog.h"
#include "platform/printer/Printer.h"
#include "tests/testsupport/RecordingPrinter.h"
#include "tests/testsupport/ScriptedCommonDialog.h"
#include "tests/testsupport/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

using commondialog::CommonDialog;
using testsupport::ScriptedCommonDialog;

namespace {

// Sets every compared property to a value other than its default, so that SameProperties can tell
// whether a cancelled Show call changed any of them. DialogTitle is left null.
CommonDialog Prepared() {
    CommonDialog d;
    d.FileName = QStringLiteral("/home/user/letter.txt");
    d.FileTitle = QStringLiteral("letter.txt");
    d.DialogTitle = QString();
    d.Filter = QStringLiteral("Text (*.txt)|*.txt|Documents (*.doc)|*.doc");
    d.DefaultExt = QStringLiteral("txt");
    d.Flags = 6158;
    d.FontName = QStringLiteral("Arial");
    d.FontSize = 12;
    d.FontBold = true;
    d.Color = 0xFF0000;
    d.Min = 4;
    d.Max = 14;
    return d;
}

// Compares only the chosen properties. The help fields and the cancel state are left out, so a
// dialog whose cancel set Cancelled still compares equal to Prepared().
bool SameProperties(const CommonDialog &a, const CommonDialog &b) {
    return a.FileName == b.FileName && a.FileTitle == b.FileTitle && a.DialogTitle == b.DialogTitle &&
           a.Filter == b.Filter && a.FilterIndex == b.FilterIndex && a.DefaultExt == b.DefaultExt &&
           a.Flags == b.Flags && a.FontName == b.FontName && a.FontSize == b.FontSize && a.FontBold == b.FontBold &&
           a.FontItalic == b.FontItalic && a.Color == b.Color && a.Min == b.Min && a.Max == b.Max;
}

}  // namespace

TEST(CommonDialog, CancelIsReportedAndChangesNothing) {
    // The recorder offers two printers, and the check after the loop shows the cancelled printer
    // dialog kept the first one as the program's printer.
    testsupport::RecordingPrinter recorder({QStringLiteral("Office Laser"), QStringLiteral("Fax Modem")});
    struct Case {
        const char *name;
        // Each case holds one of the five Show calls behind a common signature, so a single loop
        // body exercises them all.
        std::function<bool(CommonDialog &)> show;
    };
    const Case cases[] = {
        {"open", [](CommonDialog &d) { return d.ShowOpen(); }},
        {"save", [](CommonDialog &d) { return d.ShowSave(); }},
        {"font", [](CommonDialog &d) { return d.ShowFont(); }},
        {"colour", [](CommonDialog &d) { return d.ShowColor(); }},
        {"printer", [](CommonDialog &d) { return d.ShowPrinter(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script for each case makes shown() count only this case's dialog. cancelNext
        // makes the next dialog shown come back cancelled.
        ScriptedCommonDialog script;
        script.cancelNext();
        CommonDialog dialog = Prepared();
        // On cancel, every Show call returns false, sets Cancelled, and leaves each compared
        // property as Prepared set it.
        EXPECT_FALSE(c.show(dialog));
        EXPECT_TRUE(dialog.Cancelled());
        EXPECT_TRUE(SameProperties(dialog, Prepared()));
        EXPECT_EQ(script.shown().size(), 1u);
    }
    EXPECT_EQ(printer::Printer().DeviceName(), QStringLiteral("Office Laser"));
}

TEST(CommonDialog, FileDialogsGetThePropertiesAndKeepTheChoice) {
    ScriptedCommonDialog script;
    CommonDialog dialog = Prepared();
    dialog.DialogTitle = QStringLiteral("Please select a file for import:");
    // A leading dot in DefaultExt is dropped when the request is built, so .exe reaches the dialog
    // as exe.
    dialog.DefaultExt = QStringLiteral(".exe");
    // The answer supplies the chosen path and a filter index. The 2 comes back in FilterIndex, and
    // FileTitle becomes the last path component, old book.mdb.
    script.answerFile(QStringLiteral("/data/import/old book.mdb"), 2);
    EXPECT_TRUE(dialog.ShowOpen());

    const auto &request = script.shown().at(0).file;
    EXPECT_EQ(script.shown().at(0).kind, ScriptedCommonDialog::Open);
    EXPECT_EQ(request.title, QStringLiteral("Please select a file for import:"));
    EXPECT_EQ(request.fileName, QStringLiteral("/home/user/letter.txt"));
    EXPECT_EQ(request.defaultExt, QStringLiteral("exe")) << "the leading dot is dropped";
    EXPECT_EQ(request.flags, 6158);
    EXPECT_EQ(dialog.FileName, QStringLiteral("/data/import/old book.mdb"));
    EXPECT_EQ(dialog.FileTitle, QStringLiteral("old book.mdb"));
    EXPECT_EQ(dialog.FilterIndex, 2);

    script.answerFile(QStringLiteral("/data/export.txt"));
    // setAction with ShowSaveAction shows the save dialog. Its request carries the previous answer
    // as the file name, not the one Prepared set.
    EXPECT_TRUE(dialog.setAction(commondialog::ShowSaveAction));
    EXPECT_EQ(script.shown().at(1).kind, ScriptedCommonDialog::Save);
    EXPECT_EQ(script.shown().at(1).file.fileName, QStringLiteral("/data/import/old book.mdb"))
        << "the last choice pre-fills the next dialog";
    EXPECT_EQ(dialog.FileName, QStringLiteral("/data/export.txt"));
}

TEST(CommonDialog, FontSizeIsClampedToTheLimits) {
    struct Case {
        const char *name;
        int flags;
        double chosen;
        double kept;
    };
    // Flags 74499 and 74507 clamp the chosen size to Min..Max and 256 does not, as the case names
    // say. So 20 becomes 14 and 2 becomes 4, while 9.75 stays fractional. A 0 means no size and is
    // kept rather than raised to 4.
    const Case cases[] = {
        {"above the upper limit", 74499, 20, 14},        {"below the lower limit", 74499, 2, 4},
        {"a fractional size inside", 74499, 9.75, 9.75}, {"the limits themselves", 74507, 14, 14},
        {"no limits without the flag", 256, 20, 20},
        {"no size chosen is no size, not the lower limit", 74499, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedCommonDialog script;
        CommonDialog dialog;
        dialog.Min = 4;
        dialog.Max = 14;
        dialog.Flags = c.flags;
        // After the name and size come bold and then italic, then two more flags, then the colour.
        // The true here is therefore italic, which the FontItalic check confirms.
        script.answerFont({QStringLiteral("Times New Roman"), c.chosen, false, true, false, false, 0x0000FF});
        EXPECT_TRUE(dialog.ShowFont());
        EXPECT_DOUBLE_EQ(dialog.FontSize, c.kept);
        EXPECT_EQ(dialog.FontName, QStringLiteral("Times New Roman"));
        EXPECT_TRUE(dialog.FontItalic);
        EXPECT_EQ(dialog.Color, 0x0000FF) << "every case shows the effects and their colour";
        // The request tells the dialog to limit sizes exactly when the cdlCFLimitSize bit is set
        // in Flags.
        EXPECT_TRUE(script.shown().at(0).font.limitSizes() == bool(c.flags & commondialog::cdlCFLimitSize));
    }
}

TEST(CommonDialog, FontChoiceCarriesOverToTheNextUse) {
    // The second ShowFont request starts from the first choice's name, size and colour. Cancelling
    // it leaves FontName and Color as the first answer set them.
    ScriptedCommonDialog script;
    CommonDialog dialog;
    dialog.Flags = 74499;
    dialog.Min = 4;
    dialog.Max = 14;
    script.answerFont({QStringLiteral("Arial"), 12, false, false, false, false, 0xFF0000});
    ASSERT_TRUE(dialog.ShowFont());
    script.cancelNext();
    EXPECT_FALSE(dialog.ShowFont());

    const auto &second = script.shown().at(1).font.current;
    EXPECT_EQ(second.name, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(second.size, 12);
    EXPECT_EQ(second.color, 0xFF0000);
    EXPECT_EQ(dialog.FontName, QStringLiteral("Arial")) << "the cancel kept the earlier choice";
    EXPECT_EQ(dialog.Color, 0xFF0000);
}

TEST(CommonDialog, FilterPairsBecomeQtNameFilters) {
    struct Case {
        const char *name;
        QString filter;
        QStringList expected;
    };
    // A description that already ends in its bracketed patterns is kept, with a blank inserted
    // before the bracket if missing. Otherwise the patterns are appended in brackets, with
    // semicolons turned into blanks. *.* becomes *. A trailing description with no pattern, and a
    // pair whose pattern is empty, are dropped.
    const Case cases[] = {
        {"descriptions that show their pattern",
         QStringLiteral("Text (*.txt)|*.txt|Documents (*.doc)|*.doc"),
         {QStringLiteral("Text (*.txt)"), QStringLiteral("Documents (*.doc)")}},
        {"no blank before the bracket",
         QStringLiteral("Access (*.mdb)|*.mdb|Comma Delimited(*.csv)|*.csv|Text (*.txt)|*.txt"),
         {QStringLiteral("Access (*.mdb)"), QStringLiteral("Comma Delimited (*.csv)"), QStringLiteral("Text (*.txt)")}},
        {"any file",
         QStringLiteral("Programs (*.exe)|*.exe|All Files (*.*)|*.*"),
         {QStringLiteral("Programs (*.exe)"), QStringLiteral("All Files (*)")}},
        {"several patterns", QStringLiteral("Pictures|*.bmp;*.gif"), {QStringLiteral("Pictures (*.bmp *.gif)")}},
        {"no filter", QString(), {}},
        {"a description without a pattern is dropped",
         QStringLiteral("Text|*.txt|Lonely"),
         {QStringLiteral("Text (*.txt)")}},
        {"an empty pattern is dropped", QStringLiteral("Nothing||Text|*.txt"), {QStringLiteral("Text (*.txt)")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(commondialog::QtNameFilters(c.filter), c.expected);
    }
    // ParseFilter gives the raw pairs. It splits patterns at semicolons and keeps the description
    // as written, without appending a bracket.
    const auto entries = commondialog::ParseFilter(QStringLiteral("Pictures|*.bmp;*.gif|Text (*.txt)|*.txt"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].description, QStringLiteral("Pictures"));
    EXPECT_EQ(entries[0].patterns, (QStringList{QStringLiteral("*.bmp"), QStringLiteral("*.gif")}));
}

TEST(CommonDialog, PrinterDialogChoosesTheProgramsPrinter) {
    testsupport::RecordingPrinter recorder({QStringLiteral("Office Laser"), QStringLiteral("Fax Modem")});
    ScriptedCommonDialog script;
    CommonDialog dialog;
    // The request starts on the program's current printer, the first of the recorder's names.
    dialog.Flags = commondialog::cdlPDPrintSetup;

    commondialog::PrinterAnswer fax;
    fax.deviceName = QStringLiteral("Fax Modem");
    fax.orientation = printer::vbPRORLandscape;
    fax.paper = QPageSize(QPageSize::Legal);
    // An answer naming the fax device, landscape and Legal paper sets all three on the program's
    // printer once ShowPrinter returns true.
    script.answerPrinter(fax);
    ASSERT_TRUE(dialog.ShowPrinter());
    EXPECT_EQ(script.shown().at(0).printer.deviceName, QStringLiteral("Office Laser"));
    EXPECT_EQ(script.shown().at(0).printer.flags, 64);
    auto &p = printer::Printer();
    EXPECT_EQ(p.DeviceName(), QStringLiteral("Fax Modem"));
    EXPECT_EQ(p.Orientation(), printer::vbPRORLandscape);
    EXPECT_EQ(p.PaperSize().id(), QPageSize::Legal);

    // An answer that sets only outputFile gives the printer an output file name and keeps the
    // device chosen before.
    commondialog::PrinterAnswer toFile;
    toFile.outputFile = QStringLiteral("/tmp/out.pdf");
    script.answerPrinter(toFile);
    ASSERT_TRUE(dialog.ShowPrinter());
    EXPECT_EQ(p.OutputFileName(), QStringLiteral("/tmp/out.pdf"));
    EXPECT_EQ(p.DeviceName(), QStringLiteral("Fax Modem"));
}

TEST(CommonDialog, HelpRequestCarriesFileAndContext) {
    ScriptedCommonDialog script;
    CommonDialog dialog;
    dialog.HelpFile = QStringLiteral("/share/kiv.hlp");
    // HelpCommand is set, but only the file and the context are checked in the recorded request.
    dialog.HelpCommand = 1;
    dialog.HelpContext = 13;
    dialog.ShowHelp();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].help.helpFile, QStringLiteral("/share/kiv.hlp"));
    EXPECT_EQ(script.shown()[0].help.context, 13);
}

TEST(FontColorDialog, OffersOnlySizesWithinTheLimitsAndReturnsTheChoice) {
    commondialog::FontRequest request;
    request.flags = 74499;
    request.min = 4;
    request.max = 14;
    request.current = {QStringLiteral("Arial"), 20, true, false, false, false, 0x008000};
    commondialog::FontColorDialog dialog(request);

    // Every offered size must lie within the request's 4..14. The held size of 20 is above that
    // range, so the choice starts at 14.
    for (int i = 0; i < dialog.sizeBox()->count(); ++i) {
        const double size = dialog.sizeBox()->itemText(i).toDouble();
        EXPECT_GE(size, 4);
        EXPECT_LE(size, 14);
    }
    ASSERT_NE(dialog.familyList()->currentItem(), nullptr) << "the Windows font names are offered";
    EXPECT_EQ(dialog.familyList()->currentItem()->text(), QStringLiteral("Arial"));

    commondialog::FontChoice choice = dialog.choice();
    EXPECT_DOUBLE_EQ(choice.size, 14) << "a held size above the limit starts at the limit";
    EXPECT_TRUE(choice.bold);
    EXPECT_EQ(choice.color, 0x008000);

    dialog.sizeBox()->setEditText(QStringLiteral("9.75"));
    dialog.italicBox()->setChecked(true);
    // The colour box entry named Blue yields 0xFF0000. In these values blue sits in the highest
    // byte, so the 0x0000FF used earlier is a different colour.
    dialog.colorBox()->setCurrentIndex(dialog.colorBox()->findText(QStringLiteral("Blue")));
    choice = dialog.choice();
    EXPECT_DOUBLE_EQ(choice.size, 9.75);
    EXPECT_TRUE(choice.italic);
    EXPECT_EQ(choice.color, 0xFF0000);
}

// The labels name their boxes' access keys, and the held font and size are the
// ones selected in their lists.
TEST(FontColorDialog, OpensOnTheHeldFontAndSizeWithAccessKeysOnTheLabels) {
    commondialog::FontRequest request;
    request.flags = 74499;
    request.min = 4;
    request.max = 14;
    request.current = {QStringLiteral("Courier New"), 12, false, false, false, false, 0};
    commondialog::FontColorDialog dialog(request);
    ASSERT_NE(dialog.familyList()->currentItem(), nullptr);
    EXPECT_EQ(dialog.familyList()->currentItem()->text(), QStringLiteral("Courier New"));
    // A size in the list is selected as a list entry, not only written into the edit text.
    EXPECT_EQ(dialog.sizeBox()->currentIndex(), dialog.sizeBox()->findText(QStringLiteral("12")));
    EXPECT_EQ(dialog.sizeBox()->currentText(), QStringLiteral("12"));
    for (const char *caption : {"&Font:", "&Size:", "&Color:"}) {
        SCOPED_TRACE(caption);
        QLabel *label = nullptr;
        for (QLabel *l : dialog.findChildren<QLabel *>())
            if (l->text() == QLatin1String(caption)) label = l;
        ASSERT_NE(label, nullptr);
        EXPECT_NE(label->buddy(), nullptr) << "the ampersand marks an access key, not a letter to show";
    }
    // A size the list does not hold stands in the box alone.
    request.current.size = 9.5;
    // 9.5 is not among the list entries, so it shows only as the box's edit text.
    commondialog::FontColorDialog odd(request);
    EXPECT_EQ(odd.sizeBox()->currentText(), QStringLiteral("9.5"));
}

TEST(FontColorDialog, AFirstUseWithoutASizeChoosesNoSize) {
    commondialog::FontRequest request;
    request.flags = 74507;
    request.min = 4;
    request.max = 14;
    commondialog::FontColorDialog dialog(request);
    EXPECT_EQ(dialog.sizeBox()->currentText(), QString());
    // Picking a family gives the choice a face, while the size stays 0 until text is typed. The
    // typed 11 is then read as it stands.
    dialog.familyList()->setCurrentRow(0);
    EXPECT_DOUBLE_EQ(dialog.choice().size, 0) << "an empty size box is no size, never the lower limit";

    dialog.sizeBox()->setEditText(QStringLiteral("11"));
    EXPECT_DOUBLE_EQ(dialog.choice().size, 11);
}

// A face drawn only from bitmaps cannot be printed (another face would print
// in its place): the dialog, whose fonts are printed, does not offer it, and
// the printer refuses it as it refuses a name it does not know.
TEST(FontColorDialog, OffersOnlyFacesThatPrint) {
    // Collects the installed families that QFontDatabase reports as not scalable, and skips the
    // test when there are none.
    QStringList bitmapOnly;
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isScalable(family)) bitmapOnly << family;
    if (bitmapOnly.isEmpty()) GTEST_SKIP() << "no face drawn only from bitmaps is installed (fonts-terminus-otb)";
    commondialog::FontRequest request;
    request.flags = 74499;
    request.min = 4;
    request.max = 14;
    request.current = {bitmapOnly.front(), 10, false, false, false, false, 0};
    commondialog::FontColorDialog dialog(request);
    QStringList offered;
    for (int i = 0; i < dialog.familyList()->count(); ++i) offered << dialog.familyList()->item(i)->text();
    EXPECT_TRUE(offered.contains(QStringLiteral("Liberation Sans")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Arial")));
    auto &p = printer::Printer();
    // After resetToDefaults, every bitmap-only face is refused by FontExists and by setFontName,
    // so the font is still Arial at the end.
    p.resetToDefaults();
    for (const QString &family : bitmapOnly) {
        SCOPED_TRACE(family.toStdString());
        EXPECT_FALSE(offered.contains(family));
        EXPECT_FALSE(printer::FontExists(family));
        EXPECT_FALSE(p.setFontName(family));
    }
    EXPECT_EQ(p.FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(dialog.familyList()->currentItem(), nullptr) << "the held face is not among those offered";
}
