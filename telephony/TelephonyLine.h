#pragma once
// The caller-ID line of the main window: while its device is active it listens to
// the modem on the port of the option "ComPort" (the dialler's modem; both share
// the device) and raises OnCallerID for every call the modem announces with its
// caller-ID lines. Switching it on tells the modem to report callers.
#include <QObject>
#include <QString>

#include "telephony/rules/CallerId.h"

class QTimer;

namespace serial {
class SerialPort;
}

class TelephonyLine : public QObject {
    Q_OBJECT
public:
    explicit TelephonyLine(QObject *parent = nullptr);
    ~TelephonyLine() override;

    bool DeviceActive() const { return active_; }
    // On: opens the port and sends the caller-ID command; a port that cannot be
    // opened leaves the line active but deaf, as a device without a modem is.
    // Switching on an active line moves it to the port "ComPort" now names.
    void setDeviceActive(bool on);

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

    bool active_ = false;
    serial::SerialPort *port_ = nullptr;
    QTimer *quiet_ = nullptr;
    Vesk::CallerIdParser parser_;
    QString number_, name_;
};
