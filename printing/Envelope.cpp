/*
 * Runs the single Create Envelope window. It holds four return-address lines kept in the settings
 * and seven delivery lines filled from the selected book entry. Each line has a font button whose
 * choice is applied to that line. A ZIP barcode can be typed in and shown above the address. Print
 * snapshots every line's text, font and colour and hands them to the envelope print routine. The
 * window is reached through Get and Existing, which share one guarded pointer to it.
 */
#include "printing/Envelope.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "common/Options.h"
#include "common/PrintJob.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/Vesk.h"
#include "common/WindowKit.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/fonts/Colors.h"
#include "printing/rules/EntryLookup.h"
#include "printing/rules/EnvelopeRules.h"
#include "printing/rules/PrintState.h"

namespace printing {

namespace {

// Deleting the window (it is deleted on close) makes this pointer null, so Existing then returns
// null.
QPointer<Envelope> g_envelope;

// The font dialog of the line buttons: sizes 4 to 14, screen and printer fonts,
// effects with colour, an Apply button, existing fonts only.
constexpr int kFontFlags = 74499;

// Each line's number in its settings keys: the place of a return line, the
// number of a delivery line's text box.
constexpr int kDeliveryNumbers[7] = {2, 3, 4, 5, 6, 10, 11};

// The colour arrives as a BGR integer and changes only the text colour, which lineColor reads
// back.
void SetLineColor(QWidget *line, int color) {
    QPalette p = line->palette();
    p.setColor(QPalette::Text, colors::FromBgr(static_cast<quint32>(color)));
    line->setPalette(p);
}

// The keys' values applied one by one; an empty or unreadable value leaves
// that attribute as it is.
void ApplyStoredFont(QWidget *line, const Vesk::NumberedFontOption &font, int number) {
    // The line's current font is the starting point, so an attribute with no stored value keeps
    // what the constructor set.
    QFont f = line->font();
    const QString name = Vesk::StoredText(font.name, number);
    if (!name.isEmpty()) f.setFamily(name);
    bool ok = false;
    // A size that does not parse, or is 0 or less, leaves the size as it is: "abc" and "0" change
    // nothing.
    const double size = Vesk::StoredText(font.size, number).toDouble(&ok);
    if (ok && size > 0) f.setPointSizeF(size);
    line->setFont(f);
    const QString color = Vesk::StoredText(font.colour, number);
    // The colour must parse and lie in 0..0xFFFFFF, so a negative value or one wider than 24 bits
    // is ignored.
    const long long value = color.toLongLong(&ok);
    if (ok && value >= 0 && value <= 0xFFFFFF) SetLineColor(line, static_cast<int>(value));
}

void StoreFont(const QWidget *line, const Vesk::NumberedFontOption &font, int number) {
    Vesk::StoreFont(font, number, line->font().family(), line->font().pointSizeF(), Envelope::lineColor(line));
}

// A snapshot of the line's text, font family, point size and BGR colour, taken when Print is
// pressed.
printing::EnvelopeLine PrintedLine(const QWidget *line) {
    return {Envelope::lineText(line), line->font().family(), line->font().pointSizeF(), Envelope::lineColor(line)};
}

}  // namespace

Envelope *Envelope::Existing() {
    return g_envelope.data();
}

Envelope *Envelope::Get(printing::EnvelopeHost &host) {
    return Vesk::OpenOnce(
        g_envelope, [&host] { return Vesk::Loaded(new Envelope(host)); }, Vesk::NotShown);
}

// Clears any earlier barcode and the delivery texts before filling them, so a reused window shows
// nothing from the previous envelope.
Envelope *Envelope::CreateEnvelope(printing::EnvelopeHost &host) {
    Envelope *w = Get(host);
    w->Label1->clear();
    w->ZipBarcode.clear();
    for (QWidget *line : w->deliveryLines()) setLineText(line, QString());
    // An entry the book no longer holds leaves the delivery lines empty.
    if (const auto entry = printing::FindListedEntry(host.bookFileName(), host.selectedEntry())) {
        // The seven texts follow the order of deliveryLines, so index i goes into the i-th
        // delivery box.
        const std::array<QString, 7> lines = printing::DeliveryLines(*entry);
        const auto targets = w->deliveryLines();
        for (size_t i = 0; i < lines.size(); ++i) setLineText(targets[i], lines[i]);
    }
    Vesk::ShowActive(w);
    return w;
}

Envelope::Envelope(printing::EnvelopeHost &host)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::CustomizeWindowHint),
      host_(host) {
    setObjectName(QStringLiteral("Envelope"));
    setWindowTitle(QStringLiteral("Create Envelope"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(Vesk::DialogFont());
    setFixedSize(Vesk::TwipsRect(0, 0, 7665, 5085).size());

    using namespace Vesk;
    Text1 = MakeTextArea(this, "Text1", {120, 120, 3255, 375}, QStringLiteral("Return Address:"));
    Text7 = MakeTextBox(this, "Text7", {120, 480, 3255, 375});
    Text8 = MakeTextBox(this, "Text8", {120, 840, 3255, 375});
    Text9 = MakeTextBox(this, "Text9", {120, 1200, 3255, 375});
    Command3 = MakeButton(this, "Command3", {120, 1680, 3255, 375}, QStringLiteral("&Save Return Address as Default"));
    Label1 = MakeLineLabel(this, "Label1", {1680, 2040, 4575, 375}, QString());
    // The barcode label gets its own larger font, unlike the bold Arial of the address lines.
    QFont barcodeFont(QStringLiteral("Times New Roman"));
    barcodeFont.setPointSizeF(15.75);
    Label1->setFont(barcodeFont);
    Text2 = MakeTextArea(this, "Text2", {1680, 2400, 4575, 375}, QStringLiteral("Address:"));
    Text3 = MakeTextBox(this, "Text3", {1680, 2760, 4575, 375});
    Text4 = MakeTextBox(this, "Text4", {1680, 3120, 4575, 375});
    Text5 = MakeTextBox(this, "Text5", {1680, 3480, 4575, 375});
    Text6 = MakeTextBox(this, "Text6", {1680, 3840, 4575, 375});
    Text10 = MakeTextBox(this, "Text10", {1680, 4200, 4575, 375});
    Text11 = MakeTextBox(this, "Text11", {1680, 4560, 4575, 375});
    for (QPlainTextEdit *first : {Text1, Text2}) {
        first->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        first->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    QFont lineFont(QStringLiteral("Arial"));
    lineFont.setPointSizeF(8.25);
    lineFont.setBold(true);
    // All eleven lines start in bold Arial 8.25. Stored fonts applied in Form_Load replace only
    // the attributes they hold.
    for (QWidget *line : returnLines()) line->setFont(lineFont);
    for (QWidget *line : deliveryLines()) line->setFont(lineFont);
    // The user types at most 125 characters into the first return line.
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = Text1->toPlainText();
        if (t.size() > 125) {
            Text1->setPlainText(t.left(125));
            Text1->moveCursor(QTextCursor::End);
        }
    });
    // Buttons 1–4 sit at x 3480 beside the return lines, and buttons 5–11 at x 6360 beside the
    // delivery lines, 360 twips apart. Button 6 (i = 5) lands at y 2760, the row of Text3, which
    // is the second delivery line.
    for (int i = 0; i < 11; ++i) {
        auto *b = Make<QToolButton>(
            this, QStringLiteral("Toolbar%1").arg(i + 1),
            i < 4 ? TwipsBox{3480, 120 + 360 * i, 375, 390} : TwipsBox{6360, 2400 + 360 * (i - 4), 375, 390});
        // If the theme has neither icon, the button shows the letter "A" instead.
        b->setIcon(QIcon::fromTheme(QStringLiteral("preferences-desktop-font"),
                                    QIcon::fromTheme(QStringLiteral("format-text-bold"))));
        b->setToolTip(QStringLiteral("Font"));
        if (b->icon().isNull()) b->setText(QStringLiteral("A"));
        connect(b, &QToolButton::clicked, this, [this, i] { Toolbar_Click(i + 1); });
        Toolbar[static_cast<size_t>(i)] = b;
    }
    Command1 = MakeButton(this, "Command1", {120, 4440, 735, 495}, QStringLiteral("&Barcode Zipcode"));
    Command1->hide();
    Command4 = MakeButton(this, "Command4", {5880, 120, 1575, 375}, QStringLiteral("&Preferences"));
    Command2 = MakeButton(this, "Command2", {5880, 600, 1575, 375}, QStringLiteral("&Cancel"));
    Command5 = MakeButton(this, "Command5", {5880, 1080, 1575, 390}, QString());
    Command5->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    if (Command5->icon().isNull()) Command5->setText(QStringLiteral("Print"));
    Command5->setToolTip(QStringLiteral("Print the envelope"));

    // Tab order as designed.
    SetTabChain({Text1, Text7, Text8, Text9, Text2, Text3, Text4, Text5, Text6, Command1, Label1, Command2, Command3,
                 Command4, Text10, Text11, Command5});

    OnClick(Command1, this, &Envelope::Command1_Click);
    OnClick(Command2, this, &Envelope::Command2_Click);
    OnClick(Command3, this, &Envelope::Command3_Click);
    OnClick(Command4, this, &Envelope::Command4_Click);
    OnClick(Command5, this, &Envelope::Command5_Click);
}

// Index i is font button i+1 and settings number i+1.
std::array<QWidget *, 4> Envelope::returnLines() const {
    return {Text1, Text7, Text8, Text9};
}

// Index i is font button i+5 and settings number kDeliveryNumbers[i].
std::array<QWidget *, 7> Envelope::deliveryLines() const {
    return {Text2, Text3, Text4, Text5, Text6, Text10, Text11};
}

// Reads whichever of the two edit types the widget is; any other widget gives an empty text.
QString Envelope::lineText(const QWidget *line) {
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(line)) return e->toPlainText();
    if (const auto *e = qobject_cast<const QLineEdit *>(line)) return e->text();
    return {};
}

void Envelope::setLineText(QWidget *line, const QString &text) {
    if (auto *e = qobject_cast<QPlainTextEdit *>(line)) e->setPlainText(text);
    if (auto *e = qobject_cast<QLineEdit *>(line)) e->setText(text);
}

// The reverse of SetLineColor: the text colour as a BGR integer, the form the settings and the
// printer use.
int Envelope::lineColor(const QWidget *line) {
    return colors::ToBgr(line->palette().color(QPalette::Text));
}

// Only the return lines get their texts from the settings here. Delivery lines get just their
// fonts, because CreateEnvelope fills their texts.
void Envelope::Form_Load() {
    Label1->clear();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The window is centred on the primary screen's whole area: a 1920-pixel screen and a
        // 500-pixel window give x = 710.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    ZipBarcode.clear();
    const auto returns = returnLines();
    for (int i = 0; i < 4; ++i)
        setLineText(returns[static_cast<size_t>(i)], Vesk::StoredText(Vesk::ReturnLineOption, i + 1));
    for (int i = 0; i < 4; ++i) ApplyStoredFont(returns[static_cast<size_t>(i)], Vesk::ReturnFontOption, i + 1);
    const auto deliveries = deliveryLines();
    for (int i = 0; i < 7; ++i) {
        const int n = kDeliveryNumbers[i];
        ApplyStoredFont(deliveries[static_cast<size_t>(i)], Vesk::DeliveryFontOption, n);
    }
}

// Numbers outside 1–11 are ignored. The dialog's size range and flags are set before each showing.
void Envelope::Toolbar_Click(int number) {
    if (number < 1 || number > 11) return;
    CMDialog1.Min = 4;
    CMDialog1.Max = 14;
    CMDialog1.Flags = kFontFlags;
    // Cancel leaves the line and the settings as they are.
    if (!CMDialog1.ShowFont()) return;
    // Numbers 1–4 pick a return line and 5–11 a delivery line: 7 gives deliveryLines()[2], which
    // is Text4.
    QWidget *line =
        number <= 4 ? returnLines()[static_cast<size_t>(number - 1)] : deliveryLines()[static_cast<size_t>(number - 5)];
    QFont f = line->font();
    // A blank font name keeps the family and a size of 0 keeps the size, but the colour is always
    // applied.
    if (!CMDialog1.FontName.trimmed().isEmpty()) f.setFamily(CMDialog1.FontName);
    if (CMDialog1.FontSize > 0) f.setPointSizeF(CMDialog1.FontSize);
    line->setFont(f);
    SetLineColor(line, CMDialog1.Color);
    // Only a delivery line's font is saved at once; return-line fonts are saved with their texts
    // by Command3.
    if (number >= 5) {
        const int n = kDeliveryNumbers[number - 5];
        StoreFont(line, Vesk::DeliveryFontOption, n);
    }
}

// Saves the four return texts and fonts under numbers 1–4, the keys Form_Load reads them from.
void Envelope::Command3_Click() {
    const auto returns = returnLines();
    for (int i = 0; i < 4; ++i)
        Vesk::StoreOption(Vesk::ReturnLineOption, i + 1, lineText(returns[static_cast<size_t>(i)]));
    for (int i = 0; i < 4; ++i) StoreFont(returns[static_cast<size_t>(i)], Vesk::ReturnFontOption, i + 1);
}

// Esc is the Cancel button's key, wherever the focus is in the window.
void Envelope::keyPressEvent(QKeyEvent *event) {
    // Esc pressed with any modifier goes on to the default handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command2_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Envelope::Command4_Click() {
    host_.showPreferences();
}

void Envelope::Command2_Click() {
    close();
}

void Envelope::Command5_Click() {
    // A second job is refused while one runs, and nothing is cleared or snapshotted.
    if (Vesk::PrintJobRunning()) {
        Vesk::RefuseWhilePrinting();
        return;
    }
    ZipBarcode.clear();
    std::array<printing::EnvelopeLine, 4> returns;
    std::array<printing::EnvelopeLine, 7> deliveries;
    for (size_t i = 0; i < 4; ++i) returns[i] = PrintedLine(returnLines()[i]);
    for (size_t i = 0; i < 7; ++i) deliveries[i] = PrintedLine(deliveryLines()[i]);
    printing::EnvelopeHost &host = host_;
    // "Printing envelope." stands until the printing routine takes the panel over;
    // when the envelope is done the panel shows the program's title again, and the
    // printer's notice tells where a file went.
    host.setStatus(QStringLiteral("Printing envelope."));
    // The job lets the events run: the window may be closed, or its barcode
    // formatted anew, before the job ends, so the job prints what was shown
    // when Print was pressed.
    const QString barcode = ZipBarcode;
    // Close deletes the window, so this guard tells whether it still exists after the job returns.
    const QPointer<Envelope> self(this);
    // The status callback captures the host, not the window, so it works even if the window is
    // deleted during the job.
    printing::PrintEnvelope(returns, barcode, deliveries, [&host](const QString &t) { host.setStatus(t); });
    // The window is hidden only if it was not closed while the job ran.
    if (self) hide();
}

void Envelope::Command1_Click() {
    // The question repeats until an answer is empty or accepted. AskAgain asks again without a
    // message, and a missing dash shows a warning first.
    for (;;) {
        const QString typed = dialogs::InputBox(QStringLiteral("Please enter a 5 or 9 digit ZIP code:\rEx: 11741-0189"),
                                                QStringLiteral("Barcode Formatter"));
        QString code;
        switch (printing::CheckZipAnswer(typed, &code)) {
            case printing::ZipAnswer::Empty:
                return;
            case printing::ZipAnswer::AskAgain:
                continue;
            case printing::ZipAnswer::DashMissing:
                dialogs::MsgBox(QStringLiteral("Invalid ZIP Code! Make sure that you include the dash"),
                                dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("I N V A L I D"));
                continue;
            case printing::ZipAnswer::Accepted:
                // The accepted code is turned into barcode text, which is both kept in ZipBarcode
                // and shown in Label1.
                ZipBarcode = printing::ZipBarcodeText(code);
                Label1->setText(ZipBarcode);
                return;
        }
    }
}

}  // namespace printing
