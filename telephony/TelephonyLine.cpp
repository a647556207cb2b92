#include "telephony/TelephonyLine.h"

#include <QTimer>

#include "common/Options.h"
#include "platform/serial/SerialPort.h"
#include "common/Vesk.h"
#include "telephony/DialerPane.h"
#include "telephony/rules/Modem.h"

TelephonyLine::TelephonyLine(QObject *parent) : QObject(parent) {
    port_ = new serial::SerialPort(this);
    connect(port_, &serial::SerialPort::received, this, &TelephonyLine::received);
    // A modem that sends a number without a name and no ring after it: the call is
    // announced once the line has been quiet for a moment.
    quiet_ = new QTimer(this);
    quiet_->setSingleShot(true);
    quiet_->setInterval(1500);
    connect(quiet_, &QTimer::timeout, this, [this] {
        for (const Vesk::CallerIdReport &r : parser_.flush()) announce(r.number, r.name);
    });
}

TelephonyLine::~TelephonyLine() = default;

void TelephonyLine::setDeviceActive(bool on) {
    if (!on) {
        if (!active_) return;
        active_ = false;
        port_->Close();
        quiet_->stop();
        parser_ = {};
        emit deviceActiveChanged(false);
        return;
    }
    // Switching on again (the preferences applied) follows a change of "ComPort".
    Vesk::InstallComDeviceMap();
    const int portNumber = Vesk::PortNumber(Vesk::StoredText(Vesk::ComPortOption));
    if (active_ && port_->PortOpen() && port_->CommPort() == portNumber) return;
    port_->Close();
    parser_ = {};
    if (port_->setCommPort(portNumber) && port_->Open()) port_->Output(QString::fromLatin1(Vesk::CallerIdOnText));
    if (active_) return;
    active_ = true;
    emit deviceActiveChanged(true);
}

void TelephonyLine::received(const QByteArray &bytes) {
    for (const Vesk::CallerIdReport &r : parser_.feed(bytes)) announce(r.number, r.name);
    if (parser_.pending())
        quiet_->start();
    else
        quiet_->stop();
}

void TelephonyLine::announce(const QString &number, const QString &name) {
    if (!active_) return;
    number_ = number;
    name_ = name;
    emit OnCallerID();
}
