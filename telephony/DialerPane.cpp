/*
 * Builds the dialer pane's number label, twelve-key keypad and side buttons on a client widget,
 * and dials through MSComm1. Dialling opens the COM port named in the options, sends an
 * initialisation text, waits, sends the dial text and optionally logs the call. The port then
 * stays open until a hang-up closes it. The free functions hold process-wide state: a replaceable
 * modem pause shared by every dial and caller-ID set-up, and a list of lost-device reports that
 * one queued pass turns into messages. Caller-ID set-up uses MSComm2 and Timer4, while the callers
 * themselves arrive from etLine1 and are handed on to CallerIdentified.
 */
#include "telephony/DialerPane.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "common/HandOff.h"
#include "common/Options.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "common/WindowKit.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/launcher/Launcher.h"
#include "platform/serial/SerialPort.h"
#include "platform/text/VbText.h"
#include "platform/waits/Waits.h"
#include "telephony/CallerIdentification.h"
#include "telephony/TelephonyLine.h"
#include "telephony/rules/Modem.h"
#include "telephony/rules/PhoneLog.h"
#include "telephony/rules/TelephonyLog.h"

namespace telephony {

namespace {

// The window keeps painting and its timers keep running, but no click or key is
// taken until the modem had its time.
void waitPainting(int seconds) {
    // A nested loop that quits after seconds × 1000 ms, so waitPainting(3) blocks for 3000 ms.
    // Excluding user input leaves clicks and keys queued until the wait ends instead of handling
    // them in the middle of a dial.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

ModemWait &modemWait() {
    // One function-local wait shared by every caller, first set to waitPainting. SetModemWait
    // swaps it out.
    static ModemWait wait = waitPainting;
    return wait;
}

// A port that failed is closed: a device that stopped answering is not kept open.
void portFailure(serial::SerialPort &port, const QString &comPort, bool opening) {
    if (opening) {
        // An opening failure: PortProblem picks the wording, then it is logged and shown with the
        // pointer to Preferences.
        const QString problem = PortProblem(comPort, port);
        qCWarning(lcTelephony).noquote() << "could not dial: the port could not be opened -" << problem;
        ReportPortNotOpened(problem);
    } else {
        // A write failure on an open port. The port is closed before the message box comes up.
        const QString reason = port.errorString();
        qCWarning(lcTelephony).noquote() << "could not dial on" << comPort << "- error" << port.errorNumber() << reason
                                         << "- the port is closed";
        port.Close();
        // The reason is appended after a blank line only when the port has one. With error 5 and
        // no reason the text is just "Unable to dial number. Error Number 5.".
        dialogs::MsgBox(QStringLiteral("Unable to dial number. Error Number %1.").arg(port.errorNumber()) +
                            (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason),
                        dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Error"));
    }
}

// One pending lost-device message. reopens becomes true if any merged report said caller ID will
// open the port again.
struct LostDevice {
    QString comPort, reason;
    bool reopens = false;
};

std::vector<LostDevice> &lostDevices() {
    // Shared by ReportLostPort and tellLostDevices. It is non-empty only between a first report
    // and the queued pass that empties it.
    static std::vector<LostDevice> lost;
    return lost;
}

void tellLostDevices() {
    // The list is taken and emptied before any box is shown. If events run while a box is up, a
    // new report finds the list empty and queues its own pass instead of being dropped.
    const std::vector<LostDevice> lost = std::exchange(lostDevices(), {});
    for (const LostDevice &d : lost) {
        // An empty port name falls back to the generic words "the COM port".
        QString text = QStringLiteral("The modem on %1 was lost, so its port is closed.\n\n%2")
                           .arg(d.comPort.isEmpty() ? QStringLiteral("the COM port") : d.comPort, d.reason);
        if (d.reopens) text += QStringLiteral("\n\nCaller ID opens the port again as soon as the device is back.");
        qCWarning(lcTelephony).noquote() << "the modem on" << d.comPort << "was lost:" << d.reason
                                         << (d.reopens ? "- caller ID tries the port again" : "");
        // A device goes away while the user may be typing anywhere.
        dialogs::MsgBoxUnasked(text, dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Hardware Error"));
    }
}

// The options that go into a modem command verbatim must not end or split it.
bool modemOptionsSafe(const QString &comPrefix, const QString &comInit) {
    // Checks both options in turn and stops at the first one holding a control character. A dial
    // therefore shows at most one such message and never reaches the port.
    for (const auto &[name, value] :
         {std::pair{Vesk::ComPrefixOption.key, comPrefix}, std::pair{Vesk::ComInitOption.key, comInit}}) {
        if (!HoldsControlCharacter(value)) continue;
        qCWarning(lcTelephony).noquote() << "did not dial: the option" << name << "holds a control character";
        dialogs::MsgBox(QStringLiteral("The modem option \"%1\" holds a line break or another control character, "
                                       "so nothing was dialled. Correct it in the Preferences.")
                            .arg(QString::fromLatin1(name)),
                        dialogs::vbOKOnly | dialogs::vbExclamation);
        return false;
    }
    return true;
}

}  // namespace

ModemWait SetModemWait(ModemWait wait) {
    // Returns the wait that was in place so the caller can restore it later. Passing an empty wait
    // reinstates waitPainting, so modemWait never holds an empty callable.
    return std::exchange(modemWait(), wait ? std::move(wait) : ModemWait(waitPainting));
}

void WaitForModem(int seconds) {
    // The mark lasts exactly as long as the pause and names it by its length, for example "the
    // modem's 3-second pause".
    const waits::Waiting mark(QStringLiteral("the modem's %1-second pause").arg(seconds));
    modemWait()(seconds);
}

void InstallComDeviceMap() {
    // Installed at most once per process. DialNumber and SetUpCallerId both call this, so
    // whichever runs first installs the map. The map turns port number n into the trimmed stored
    // text of ComDeviceOption n.
    static bool installed = false;
    if (installed) return;
    installed = true;
    ::serial::SetDeviceMap([](int n) { return vb::Trim(StoredText(Vesk::ComDeviceOption, n)); });
}

QString PortProblem(const QString &comPort, const serial::SerialPort &port) {
    // A name such as " COM3 " is trimmed to "COM3" before it is checked. There are three outcomes:
    // a blank name, a name PortNumber rates below 1, or a valid name followed by the port's own
    // error text.
    const QString name = vb::Trim(comPort);
    if (name.isEmpty()) return QStringLiteral("No COM port is set.");
    if (PortNumber(name) < 1) return QStringLiteral("\"%1\" is not one of the ports COM1 to COM9.").arg(name);
    return QStringLiteral("%1 could not be opened.\n%2").arg(name, port.errorString());
}

void ReportPortNotOpened(const QString &problem) {
    // Every opening problem ends with the same pointer to Preferences.
    dialogs::MsgBox(problem + QStringLiteral("\n\nPlease select Preferences to set the appropriate COM port."),
                    dialogs::vbOKOnly | dialogs::vbInformation, QStringLiteral("Hardware Error"));
}

void ReportLostPort(const serial::SerialPort &port, bool reopens) {
    // The name comes from the port's number, so port 2 is reported as "COM2".
    const QString comPort = QStringLiteral("COM%1").arg(port.CommPort());
    std::vector<LostDevice> &lost = lostDevices();
    const bool first = lost.empty();
    // Reports are merged by their error text, not by port. A second report with the same reason
    // keeps the first port's name and only raises reopens.
    auto same =
        std::find_if(lost.begin(), lost.end(), [&](const LostDevice &d) { return d.reason == port.errorString(); });
    if (same == lost.end())
        lost.push_back({comPort, port.errorString(), reopens});
    else
        same->reopens = same->reopens || reopens;
    // Only the report that found the list empty queues tellLostDevices. A zero-delay timer runs it
    // once control returns to the event loop, so every report made before then shares one pass.
    if (first) QTimer::singleShot(0, tellLostDevices);
}

// ---------------------------------------------------------------------------
// The pane

DialerPane::DialerPane(QWidget *client, QObject *parent) : QObject(parent) {
    using Vesk::MakeButton;
    using Vesk::MakeLineLabel;
    // Rectangles are in twips, as left, top, width, height.
    Label21 = MakeLineLabel(client, "Label21", {4875, 720, 2730, 615}, QStringLiteral("Phone Dialer"), Qt::AlignCenter);
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(24);
    Label21->setFont(title);
    Label21->setStyleSheet(QStringLiteral("color: rgb(0,0,128)"));

    // Narrow and low enough to stay clear of "&Clear All" and the keypad.
    Label16 = MakeLineLabel(client, "Label16", {4080, 1560, 3000, 345}, QString(), Qt::AlignCenter);
    QFont number(QStringLiteral("Arial"));
    number.setPointSize(12);
    number.setBold(true);
    Label16->setFont(number);
    Label16->setStyleSheet(QStringLiteral("color: rgb(255,0,0); background: rgb(192,192,192)"));

    Picture3 = Vesk::MakePanel(client, "Picture3", {5280, 1920, 1455, 1935});
    // keys and keyClicks share their index. Key k becomes Command(8+k) and its handler calls
    // pressKeypadKey(k). The "," key alone has no & mnemonic.
    static constexpr const char *keys[12] = {"&1", "&2", "&3", "&4", "&5", "&6", "&7", "&8", "&9", "&*", "&0", ","};
    static constexpr void (DialerPane::*keyClicks[12])() = {
        &DialerPane::Command8_Click,  &DialerPane::Command9_Click,  &DialerPane::Command10_Click,
        &DialerPane::Command11_Click, &DialerPane::Command12_Click, &DialerPane::Command13_Click,
        &DialerPane::Command14_Click, &DialerPane::Command15_Click, &DialerPane::Command16_Click,
        &DialerPane::Command17_Click, &DialerPane::Command18_Click, &DialerPane::Command19_Click};
    for (int k = 0; k < 12; ++k) {
        // 480 twips apart; the keys are as wide as their spacing so that neighbours meet
        // rather than overlap by a pixel.
        QPushButton *key = MakeButton(Picture3, QStringLiteral("Command%1").arg(8 + k),
                                      {(k % 3) * 480, (k / 3) * 480, 480, 480}, QString::fromLatin1(keys[k]));
        Vesk::OnClick(key, this, keyClicks[k]);
        Keypad[static_cast<size_t>(k)] = key;
    }
    Command21 = MakeButton(client, "Command21", {7200, 1680, 1095, 375}, QStringLiteral("&Clear All"));
    Command20 = MakeButton(client, "Command20", {7200, 2160, 1095, 345}, QStringLiteral("&Back"));
    Command24 = MakeButton(client, "Command24", {7200, 2640, 1095, 375}, QStringLiteral("&Send"));
    Command22 = MakeButton(client, "Command22", {7200, 3120, 1095, 375}, QStringLiteral("&Hang Up"));
    // Hang Up starts disabled. Command24_Click enables it after each dial attempt, and
    // Command22_Click disables it again.
    Command22->setEnabled(false);
    Command2 = MakeButton(client, "Command2", {7200, 3600, 1095, 375}, QStringLiteral("&External Dialer"));
    QFont small = client->font();
    small.setPointSize(7);
    Command2->setFont(small);
    Vesk::OnClick(Command20, this, &DialerPane::Command20_Click);
    Vesk::OnClick(Command21, this, &DialerPane::Command21_Click);
    Vesk::OnClick(Command24, this, &DialerPane::Command24_Click);
    Vesk::OnClick(Command22, this, &DialerPane::Command22_Click);
    Vesk::OnClick(Command2, this, &DialerPane::Command2_Click);

    // MSComm1 dials and hangs up, while MSComm2 is only used by caller-ID set-up.
    MSComm1 = new serial::SerialPort(this);
    MSComm1->setObjectName(QStringLiteral("MSComm1"));
    // A modem that goes away during a call is told about once; the port is closed by then.
    connect(MSComm1, &serial::SerialPort::deviceLost, this, [this] { ReportLostPort(*MSComm1, false); });
    MSComm2 = new serial::SerialPort(this);
    MSComm2->setObjectName(QStringLiteral("MSComm2"));
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    // Every 3-second tick and every MSComm2 receipt runs Timer4_Timer, which does nothing.
    Timer4->setInterval(3000);
    connect(Timer4, &QTimer::timeout, this, &DialerPane::Timer4_Timer);
    connect(MSComm2, &serial::SerialPort::received, this, &DialerPane::MSComm2_OnComm);
    etLine1 = new TelephonyLine(this);
    etLine1->setObjectName(QStringLiteral("etLine1"));
    // Each caller-ID announcement from the telephony line goes on to CallerIdentified with its
    // number.
    connect(etLine1, &TelephonyLine::OnCallerID, this, &DialerPane::etLine1_OnCallerID);
}

DialerPane::~DialerPane() = default;

void DialerPane::setPhonebookHangUp(QPushButton *button) {
    // The phonebook's own Hang Up button. It may stay null, and each use checks for that before
    // showing or hiding it.
    phonebookHangUp_ = button;
}

void DialerPane::DialNumber(QString number) {
    // Pending events run before any option is read or the port is touched.
    QCoreApplication::processEvents();
    InstallComDeviceMap();
    const QString comPort = vb::Trim(StoredText(Vesk::ComPortOption));
    const QString comType = StoredText(Vesk::ComTypeOption);
    const QString comPrefix = StoredText(Vesk::ComPrefixOption);
    const QString comInit = StoredText(Vesk::ComInitOption);
    const bool logPhone = OptionIsOnStrictly(Vesk::LogPhoneOption);
    const QString localAreaCode = StoredText(Vesk::LocalAreaCodeOption);
    // All checks below see the number after the local area code has been stripped.
    number = StripLocalAreaCode(number, localAreaCode);

    if (number.isEmpty()) {
        qCInfo(lcTelephony) << "did not dial: no number";
        dialogs::MsgBox(QString::fromLatin1(NoNumberMessage), dialogs::vbOKOnly | dialogs::vbInformation);
        // Re-enables Send for the empty-number case.
        Command24->setEnabled(true);
    } else if (!IsDialable(number)) {
        qCInfo(lcTelephony).noquote() << "did not dial: the number" << PrintableNumber(number)
                                      << "holds characters a modem cannot dial";
        dialogs::MsgBox(QStringLiteral("The number \"%1\" holds characters a modem cannot dial, so it was not "
                                       "dialled. A number may hold digits, blanks and * # , - ( ) . + W P T !")
                            .arg(PrintableNumber(number)),
                        dialogs::vbOKOnly | dialogs::vbExclamation);
    } else if (modemOptionsSafe(comPrefix, comInit) &&
               sendDial(number, comPort, comType, comPrefix, comInit, logPhone)) {
        // The "Dialing" hint appears only when every step of sendDial succeeded.
        Vesk::ShowHint(QStringLiteral("Dialing: ") + vb::Trim(PrintableNumber(number)) + QStringLiteral(".   ") +
                       QString::fromLatin1(PickUpHint));
    }
    // Runs after every branch. When the number is blank, even "   ", the phonebook Hang Up that
    // DialEntryNumber showed is hidden again.
    if (vb::Trim(number).isEmpty() && phonebookHangUp_) phonebookHangUp_->hide();
}

// Sends the initialisation and dial texts and logs the call; false at the first
// failing step (the user has been told).
bool DialerPane::sendDial(const QString &number, const QString &comPort, const QString &comType,
                          const QString &comPrefix, const QString &comInit, bool logPhone) {
    serial::SerialPort &port = *MSComm1;
    const QString command = DialCommand(comType);
    // A port left open by an earlier dial is closed so that a new port number can be set.
    if (port.PortOpen()) port.Close();
    // A bad port number and a failed open are both reported as opening failures, with
    // PortProblem's wording.
    if (!port.setCommPort(PortNumber(comPort)) || !port.Open()) {
        portFailure(port, comPort, true);
        return false;
    }
    const QString dialText = DialText(command, comPrefix, number);
    // A modem lost meanwhile has closed the port and is told about by itself.
    if (!port.Output(InitText(comInit))) {
        // The port is still open only after a plain write error, which is reported and closed
        // here.
        if (port.PortOpen()) portFailure(port, comPort, false);
        return false;
    }
    // The modem gets its 3-second pause between the initialisation and the dial text.
    WaitForModem(3);
    if (!port.Output(dialText)) {
        if (port.PortOpen()) portFailure(port, comPort, false);
        return false;
    }
    // The call is logged only after both texts were sent. A log failure returns false, so no
    // "Dialing" hint appears even though the number went out.
    if (logPhone) {
        QString error;
        if (!AppendPhoneLog(QStringLiteral("Outgoing"), number, &error)) {
            TellPhoneLogNotWritten(error, false);
            return false;
        }
    }
    return true;
}

void DialerPane::hangUp() {
    // Sends the hang-up text on the dialling port, then closes the port and clears the status
    // hint. Both Command22_Click and HangUpPhonebook come through here.
    MSComm1->Output(QString::fromLatin1(HangUpText));
    MSComm1->Close();
    Vesk::ShowHint(QString());
}

void DialerPane::pressKeypadKey(int key) {
    const QChar ch = KeypadCharacter(key);
    // KeypadCharacter returns a null QChar for a key it has no character for, and such a key adds
    // nothing.
    if (ch.isNull()) return;
    Label16->setText(Label16->text() + ch);
}

void DialerPane::Command8_Click() {
    // Command8 to Command19 are keys 0 to 11 in the order of the keys table. For example,
    // Command18 is key 10, the "&0" key.
    pressKeypadKey(0);
}
void DialerPane::Command9_Click() {
    pressKeypadKey(1);
}
void DialerPane::Command10_Click() {
    pressKeypadKey(2);
}
void DialerPane::Command11_Click() {
    pressKeypadKey(3);
}
void DialerPane::Command12_Click() {
    pressKeypadKey(4);
}
void DialerPane::Command13_Click() {
    pressKeypadKey(5);
}
void DialerPane::Command14_Click() {
    pressKeypadKey(6);
}
void DialerPane::Command15_Click() {
    pressKeypadKey(7);
}
void DialerPane::Command16_Click() {
    pressKeypadKey(8);
}
void DialerPane::Command17_Click() {
    pressKeypadKey(9);
}
void DialerPane::Command18_Click() {
    pressKeypadKey(10);
}
void DialerPane::Command19_Click() {
    pressKeypadKey(11);
}

void DialerPane::Command20_Click() {
    QString number = Label16->text();
    // Removes the last character, so "555-1" becomes "555-". An empty label stays empty.
    if (!number.isEmpty()) number.chop(1);
    Label16->setText(number);
}

void DialerPane::Command21_Click() {
    Label16->setText(QString());
}

void DialerPane::Command24_Click() {
    // Hang Up is off while the dial runs and is turned on afterwards whatever the outcome. The
    // label text is stored as the last number even when nothing was dialled.
    Command22->setEnabled(false);
    DialNumber(Label16->text());
    Command22->setEnabled(true);
    StoreOption(Vesk::LastNumberOption, Label16->text());
}

void DialerPane::Command22_Click() {
    // Hang Up is disabled again only after the port is closed.
    hangUp();
    Command22->setEnabled(false);
}

void DialerPane::HangUpPhonebook() {
    hangUp();
    // Also hides the phonebook's Hang Up when one is set.
    if (phonebookHangUp_) phonebookHangUp_->hide();
}

void DialerPane::Command2_Click() {
    const QString dialer = StoredText(Vesk::DialerOption);
    const QString number = vb::Trim(Label16->text());
    // A blank dialer option hands a tel: link to the system, and only when the number is not
    // blank.
    if (vb::Trim(dialer).isEmpty()) {
        if (!number.isEmpty()) Vesk::ShellStart(QUrl(QStringLiteral("tel:") + number));
        return;
    }
    const QString what = QStringLiteral("start the external dialer \"%1\"").arg(dialer);
    // When the file is missing, ProgramProblem's explanation is used if it gives one. Otherwise
    // the message says "There is no file" with the dialer's path.
    if (!Vesk::FileExists(dialer)) {
        const QString why = launcher::ProgramProblem(dialer);
        Vesk::Handed(
            launcher::Outcome::Failed(why.isEmpty() ? QStringLiteral("There is no file \"%1\".").arg(dialer) : why),
            what);
        return;
    }
    // The number is passed as the program's single argument, or no argument is passed when the
    // number is blank.
    Vesk::Handed(launcher::StartProgram(dialer, number.isEmpty() ? QStringList() : QStringList{number}), what);
}

void DialerPane::TypeOnKeypad(QChar key) {
    // Typed keys are ignored while the keypad is hidden. KeypadKeyOf returns a negative value for
    // a character with no key.
    if (Picture3->isHidden()) return;
    const int k = KeypadKeyOf(key);
    if (k >= 0) pressKeypadKey(k);
}

void DialerPane::DialEntryNumber(DialField field, const books::ContactEntry &entry, const QString &bookFileName) {
    if (entry.isEmpty()) {
        dialogs::MsgBox(QStringLiteral("No entry is selected, so nothing was dialled. Select an entry in the list "
                                       "and dial again."),
                        dialogs::vbOKOnly | dialogs::vbInformation);
        return;
    }
    // The entry is looked up afresh in the named book file, which is opened read-only.
    auto book = books::BookFile::Open(books::BookFilePath(bookFileName), books::BookFile::Mode::Read);
    if (!book) return;
    // Case does not count, and a company listing needs only a blank last name.
    const books::MatchRule rule{true, true, false};
    // Takes the first live record whose names match the entry under the rule above.
    const auto found = books::FindFirst(
        *book, [&](books::RecordView r) { return r.isLive() && RecordMatchesKey(r, entry.names, rule); });
    if (!found) {
        dialogs::MsgBox(QStringLiteral("No entry \"%1\" was found in this book, so nothing was dialled.")
                            .arg(PrintableNumber(entry.line)),
                        dialogs::vbOKOnly | dialogs::vbInformation);
        return;
    }
    // All three numbers are read, and only the one that field picks is dialled.
    const QString home = found->record.trimmed(books::Field::HomePhone);
    const QString work = found->record.trimmed(books::Field::WorkPhone);
    const QString other = found->record.trimmed(books::Field::OtherPhone);
    // The phonebook Hang Up is shown before dialling. DialNumber hides it again when the chosen
    // number turns out blank.
    if (phonebookHangUp_) phonebookHangUp_->show();
    DialNumber(field == DialField::Home ? home : field == DialField::Work ? work : other);
}

void DialerPane::InitCallerID() {
    // Caller-ID set-up always uses MSComm2 and Timer4.
    SetUpCallerId(MSComm2, Timer4);
}

void DialerPane::MSComm2_OnComm() {
    // A port receipt is treated the same as a timer tick.
    Timer4_Timer();
}

// A tick of the poll timer InitCallerID leaves running, and each event of its
// port, returns at once: the port is not read and nothing changes. Callers are
// read by the telephony line (etLine1); the timer stays because InitCallerID
// starts and stops it.
void DialerPane::Timer4_Timer() {}

void DialerPane::etLine1_OnCallerID() {
    // Reads the number from etLine1 at the moment of the announcement.
    CallerIdentified(etLine1->CallerIDNumber());
}

void SetUpCallerId(serial::SerialPort *port, QTimer *pollTimer) {
    // The timer is stopped first, so it keeps running only when the options turn caller ID on and
    // the modem answers.
    pollTimer->stop();
    InstallComDeviceMap();
    const QString comPort = StoredText(Vesk::ComPortOption);
    if (!OptionIsOn(Vesk::CallerIDOption)) {
        // With caller ID off, the port is closed and the timer stays stopped.
        port->Close();
        return;
    }
    pollTimer->start();
    QString answer;
    if (port->PortOpen()) port->Close();
    // Each step runs only if the one before it succeeded. After the pause, whatever the port has
    // buffered is taken as the modem's answer, and any failed step leaves that answer empty.
    if (port->setCommPort(PortNumber(comPort)) && port->Open() && port->Output(QString::fromLatin1(CallerIdOnText))) {
        WaitForModem(3);
        answer = QString::fromLatin1(port->Input());
    }
    if (!ModemAnswerOk(answer)) {
        qCWarning(lcTelephony).noquote() << "caller ID initialisation on" << vb::Trim(comPort)
                                         << "was not answered with OK; answer:" << PrintableNumber(answer)
                                         << "port:" << port->errorString() << "- the poll timer is stopped";
        dialogs::MsgBox(QStringLiteral("Error Sending CallerID Initialization. Please disable Caller ID in the "
                                       "Preferences dialog box."),
                        dialogs::vbOKOnly | dialogs::vbExclamation);
        // Without an acceptable answer, the timer that was started above is stopped again.
        pollTimer->stop();
    }
    // The port is closed on every path once caller ID is on, including a successful set-up.
    port->Close();
}

}  // namespace telephony
