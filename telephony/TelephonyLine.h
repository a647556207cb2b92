#pragma once
// The caller-ID line of the main window: while its device is active it listens to
// the modem on the port of the option "ComPort" (the dialler's modem; both share
// the device) and raises OnCallerID for every call the modem announces with its
// caller-ID lines. Switching it on tells the modem to report callers.
//
// A device that cannot be opened, or that goes away while the line listens, is
// told to the user once; the line then tries to open the port again every few
// seconds, quietly, until it listens again or is switched off.
#include <QObject>
#include <QString>
#include <deque>
#include <vector>

#include "telephony/rules/CallerId.h"

class QTimer;

namespace serial {
class SerialPort;
}  // namespace serial

namespace telephony {

class TelephonyLine : public QObject {
    Q_OBJECT
public:
    explicit TelephonyLine(QObject *parent = nullptr);
    ~TelephonyLine() override;

    bool DeviceActive() const { return active_; }
    // On: opens the port and sends the caller-ID command; a port that cannot be
    // opened leaves the line active but deaf until the device can be opened.
    // Switching on an active line moves it to the port "ComPort" now names.
    void setDeviceActive(bool on);
    // True while the line is active and holds its port open.
    bool Listening() const;

    // How long a deaf line waits between two tries to open its port.
    static constexpr int ReopenInterval = 5000;
    QTimer *reopenTimer() const { return reopen_; }

    // The number and name of the call announced last.
    QString CallerIDNumber() const { return number_; }
    QString CallerIDName() const { return name_; }

    // A call announced by another source (and by tests): raises OnCallerID while
    // the device is active.
    void announce(const QString &number, const QString &name);

signals:
    void OnCallerID();
    void deviceActiveChanged(bool on);

private:
    void received(const QByteArray &bytes);
    // Calls announced by the modem are raised from the main loop, never from
    // within the port's data handler: a handler that runs long (the book scan)
    // would keep the port from handing on the next call until more data came.
    void queueCalls(const std::vector<telephony::CallerIdReport> &reports);
    void announceQueued();
    // Opens the port of "ComPort" and switches caller-ID reporting on.
    bool listen();
    void deviceLost();

    bool active_ = false;
    bool opening_ = false;
    serial::SerialPort *port_ = nullptr;
    QTimer *quiet_ = nullptr;
    QTimer *reopen_ = nullptr;
    std::deque<telephony::CallerIdReport> queued_;
    telephony::CallerIdParser parser_;
    QString number_, name_;
};

}  // namespace telephony
