#include "telephony/TelephonyLine.h"

#include <QTimer>

#include "common/Options.h"
#include "platform/serial/SerialPort.h"
#include "common/Vesk.h"
#include "telephony/DialerPane.h"
#include "telephony/rules/Modem.h"
#include "telephony/rules/TelephonyLog.h"

namespace telephony {

TelephonyLine::TelephonyLine(QObject *parent) : QObject(parent) {
    port_ = new serial::SerialPort(this);
    connect(port_, &serial::SerialPort::received, this, &TelephonyLine::received);
    // A modem that sends a number without a name and no ring after it: the call is
    // announced once the line has been quiet for a moment.
    quiet_ = new QTimer(this);
    quiet_->setSingleShot(true);
    quiet_->setInterval(1500);
    connect(quiet_, &QTimer::timeout, this, [this] { queueCalls(parser_.flush()); });
    reopen_ = new QTimer(this);
    reopen_->setObjectName(QStringLiteral("reopen"));
    reopen_->setInterval(ReopenInterval);
    connect(reopen_, &QTimer::timeout, this, [this] {
        if (!active_) {
            reopen_->stop();
        } else if (listen()) {
            qCInfo(lcTelephony).noquote() << "caller ID listens again on" << port_->devicePath();
            reopen_->stop();
        } else {
            qCInfo(lcTelephony).noquote() << "caller ID could not open" << port_->devicePath() << "again:"
                                                << port_->errorString() << "- tries again in" << reopen_->interval()
                                                << "ms";
        }
    });
    connect(port_, &serial::SerialPort::deviceLost, this, &TelephonyLine::deviceLost);
}

TelephonyLine::~TelephonyLine() = default;

void TelephonyLine::setDeviceActive(bool on) {
    if (!on) {
        if (!active_) return;
        active_ = false;
        port_->Close();
        quiet_->stop();
        reopen_->stop();
        parser_ = {};
        emit deviceActiveChanged(false);
        return;
    }
    // Switching on again (the preferences applied) follows a change of "ComPort".
    telephony::InstallComDeviceMap();
    const int portNumber = telephony::PortNumber(Vesk::StoredText(Vesk::ComPortOption));
    if (active_ && port_->PortOpen() && port_->CommPort() == portNumber) return;
    port_->Close();
    parser_ = {};
    const bool wasActive = std::exchange(active_, true);
    if (listen()) {
        reopen_->stop();
    } else {
        reopen_->start();
        // Told once control returns to the main loop: the line is switched on
        // while the main window starts or the preferences are applied.
        const QString problem = telephony::PortProblem(Vesk::StoredText(Vesk::ComPortOption), *port_);
        qCWarning(lcTelephony).noquote() << "caller ID cannot listen for calls:" << problem << "- tries again every"
                                               << reopen_->interval() << "ms";
        QTimer::singleShot(0, this, [problem] {
            telephony::ReportPortNotOpened(QStringLiteral("Caller ID cannot listen for calls. ") + problem +
                                      QStringLiteral("\n\nCaller ID tries the port again every few seconds."));
        });
    }
    if (!wasActive) emit deviceActiveChanged(true);
}

bool TelephonyLine::Listening() const {
    return active_ && port_->PortOpen();
}

bool TelephonyLine::listen() {
    telephony::InstallComDeviceMap();
    port_->Close();
    parser_ = {};
    if (!port_->setCommPort(telephony::PortNumber(Vesk::StoredText(Vesk::ComPortOption))) || !port_->Open()) return false;
    opening_ = true;
    const bool sent = port_->Output(QString::fromLatin1(telephony::CallerIdOnText));
    opening_ = false;
    if (!sent) port_->Close();
    return sent;
}

void TelephonyLine::deviceLost() {
    quiet_->stop();
    parser_ = {};
    // A device that hangs up as it is opened counts as one that cannot be
    // opened: told when the line is switched on, not at every try.
    if (!active_ || opening_) return;
    qCInfo(lcTelephony).noquote() << "caller ID lost its device" << port_->devicePath() << "- tries again every"
                                        << reopen_->interval() << "ms";
    telephony::ReportLostPort(*port_, true);
    reopen_->start();
}

void TelephonyLine::received(const QByteArray &bytes) {
    queueCalls(parser_.feed(bytes));
    if (parser_.pending())
        quiet_->start();
    else
        quiet_->stop();
}

void TelephonyLine::queueCalls(const std::vector<telephony::CallerIdReport> &reports) {
    if (reports.empty()) return;
    const bool idle = queued_.empty();
    queued_.insert(queued_.end(), reports.begin(), reports.end());
    if (idle) QMetaObject::invokeMethod(this, &TelephonyLine::announceQueued, Qt::QueuedConnection);
}

void TelephonyLine::announceQueued() {
    while (!queued_.empty()) {
        const telephony::CallerIdReport r = queued_.front();
        queued_.pop_front();
        announce(r.number, r.name);
    }
}

void TelephonyLine::announce(const QString &number, const QString &name) {
    if (!active_) return;
    number_ = number;
    name_ = name;
    emit OnCallerID();
}

}  // namespace telephony
