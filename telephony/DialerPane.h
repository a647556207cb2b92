#pragma once
// The dialer pane's logic over the main window's controls: the keypad and the
// characters typed for it, Back, Clear All, Send and the two Hang Up buttons, the
// external dialer, the phonebook pane's dial commands, and the modem routines
// behind them (DialNumber, SetUpCallerId). The main window's handlers forward here.
#include <QString>
#include <array>
#include <functional>

#include "books/rules/ContactRecord.h"

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace serial {
class SerialPort;
}  // namespace serial

namespace telephony {

struct DialerControls {
    QLabel *Label16 = nullptr;               // the number being composed
    QWidget *Picture3 = nullptr;             // the keypad; shown exactly with the dialer pane
    std::array<QPushButton *, 12> Keypad{};  // Command8..Command19
    QPushButton *Command24 = nullptr;        // Send
    QPushButton *Command22 = nullptr;        // Hang Up of the dialer pane
    QPushButton *Command25 = nullptr;        // Hang Up of the phonebook pane
    serial::SerialPort *MSComm1 = nullptr;   // the dialling port
};

// How the modem routines wait between a command and what follows it. The
// program waits with the window still painting but taking no input; tests
// replace it to play the modem at that moment. Returns the previous wait.
using ModemWait = std::function<void(int seconds)>;
ModemWait SetModemWait(ModemWait wait);
void WaitForModem(int seconds);

// Port n of the options is the device the setting "ComDevice<n>" names, else
// /dev/ttyS(n-1). Installed once by the first port the program makes.
void InstallComDeviceMap();

// Dials the number through the modem on the port of "ComPort", logs it when
// "LogPhone" asks, and tells the user to pick up the phone.
void DialNumber(const DialerControls &c, QString number);

// What the dialer pane's buttons do.
// Keypad key 0..11 ("1".."9", "*", "0", ","): adds its character to the number.
void PressKeypadKey(const DialerControls &c, int key);
void EraseLastDigit(const DialerControls &c);  // "&Back"
void ClearNumber(const DialerControls &c);     // "&Clear All"
// "&Send": dials the number and keeps it as the last number sent.
void SendNumber(const DialerControls &c);
void HangUpDialer(const DialerControls &c);     // "&Hang Up" of the dialer pane
void HangUpPhonebook(const DialerControls &c);  // "&Hang Up" of the phonebook pane
// "&External Dialer": the program of the setting "Dialer" with the number as its
// argument, or the desktop's handler of a tel: address when none is set.
void StartExternalDialer(const DialerControls &c);

// A character typed anywhere in the main window: "0".."9", "*" or "," presses
// that key while the dialer pane is shown.
void TypeOnKeypad(const DialerControls &c, QChar key);

// The phonebook pane's dial commands for the entry selected in the contact list
// of the current book: its home, work or other number.
enum class DialField { Home, Work, Other };
void DialEntryNumber(const DialerControls &c, DialField field, const QString &selectedLine,
                     const QString &bookFileName);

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

}  // namespace telephony
