#pragma once
// The dialer pane of the main window: its controls (the number being composed,
// the keypad, Back, Clear All, Send, Hang Up, the external dialer), the modem
// routines behind them, the phonebook pane's dial commands, and caller
// identification (the telephony line, the set-up port and its poll timer). The
// main window makes one and shows it in turn with its other panes.
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "books/rules/BookQuery.h"

class QChar;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace serial {
class SerialPort;
}  // namespace serial

namespace telephony {

class TelephonyLine;

// How the modem routines wait between a command and what follows it. The
// program waits with the window still painting but taking no input; tests
// replace it to play the modem at that moment. Returns the previous wait.
using ModemWait = std::function<void(int seconds)>;
ModemWait SetModemWait(ModemWait wait);
void WaitForModem(int seconds);

// Port n of the options is the device the setting "ComDevice<n>" names, else
// /dev/ttyS(n-1). Installed once by the first port the program makes.
void InstallComDeviceMap();

// Why the port of the option "ComPort" (as stored, e.g. "COM3") could not be
// opened through `port`: the port, its device and the system's reason, for the
// messages that then ask the user to choose another port.
QString PortProblem(const QString &comPort, const serial::SerialPort &port);
// The box that asks for another port, with the problem above it.
void ReportPortNotOpened(const QString &problem);

// Tells the user that the device of `port` went away and its port is closed.
// Reports of one device that arrive in the same moment (the dialler and the
// caller-ID line share it) make one message, shown once control returns to the
// main loop. `reopens`: the caller-ID line opens it again when the device is back.
void ReportLostPort(const serial::SerialPort &port, bool reopens);

// Switches a modem's caller-ID reporting on through the port `port` when the
// option "CallerID" is on; the poll timer runs only after an accepted answer.
void SetUpCallerId(serial::SerialPort *port, QTimer *pollTimer);

// The phonebook pane's dial commands for the entry selected in the contact list
// of the current book: its home, work or other number.
enum class DialField { Home, Work, Other };

class DialerPane : public QObject {
    Q_OBJECT
public:
    // Makes the pane's controls on `client`, the main window's client area, and
    // its ports, timer and telephony line.
    explicit DialerPane(QWidget *client, QObject *parent = nullptr);
    ~DialerPane() override;

    // The phonebook pane's "&Hang Up": a dial of an entry shows it, its hang-up
    // and a dial of no number hide it.
    void setPhonebookHangUp(QPushButton *button);

    // ---- handlers --------------------------------------------------------------
    // The keypad keys "1".."9", "*", "0", ",": each adds its character to the number.
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command16_Click();
    void Command17_Click();
    void Command18_Click();
    void Command19_Click();
    void Command20_Click();  // "&Back"
    void Command21_Click();  // "&Clear All"
    // "&Send": dials the number and keeps it as the last number sent.
    void Command24_Click();
    void Command22_Click();  // "&Hang Up"
    // "&External Dialer": the program of the setting "Dialer" with the number as its
    // argument, or the desktop's handler of a tel: address when none is set.
    void Command2_Click();
    void InitCallerID();
    void MSComm2_OnComm();
    void Timer4_Timer();
    void etLine1_OnCallerID();

    // ---- what the rest of the main window asks of the pane -----------------------
    // Dials the number through the modem on the port of "ComPort", logs it when
    // "LogPhone" asks, and tells the user to pick up the phone.
    void DialNumber(QString number);
    void DialEntryNumber(DialField field, const books::ContactEntry &entry, const QString &bookFileName);
    // The phonebook pane's "&Hang Up".
    void HangUpPhonebook();
    // A character typed anywhere in the main window: "0".."9", "*" or "," presses
    // that key while the pane is shown.
    void TypeOnKeypad(QChar key);

    // ---- controls ------------------------------------------------------------------
    QLabel *Label21 = nullptr;
    QLabel *Label16 = nullptr;               // the number being composed
    QFrame *Picture3 = nullptr;              // the keypad; shown exactly with the pane
    std::array<QPushButton *, 12> Keypad{};  // Command8..Command19
    QPushButton *Command21 = nullptr;
    QPushButton *Command20 = nullptr;
    QPushButton *Command24 = nullptr;
    QPushButton *Command22 = nullptr;
    QPushButton *Command2 = nullptr;
    TelephonyLine *etLine1 = nullptr;
    serial::SerialPort *MSComm1 = nullptr;  // the dialling port
    serial::SerialPort *MSComm2 = nullptr;  // the caller-ID set-up port
    QTimer *Timer4 = nullptr;               // its poll timer, 3000 ms

private:
    void pressKeypadKey(int key);
    bool sendDial(const QString &number, const QString &comPort, const QString &comType, const QString &comPrefix,
                  const QString &comInit, bool logPhone);
    void hangUp();

    QPointer<QPushButton> phonebookHangUp_;
};

}  // namespace telephony
