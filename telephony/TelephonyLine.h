#pragma once
// The caller-ID line of the main window. For now it only remembers whether the
// device is switched on; caller identification fills it out.
#include <QObject>

class TelephonyLine : public QObject {
    Q_OBJECT
public:
    explicit TelephonyLine(QObject *parent = nullptr) : QObject(parent) {}

    bool DeviceActive() const { return active_; }
    void setDeviceActive(bool on) {
        if (active_ == on) return;
        active_ = on;
        emit deviceActiveChanged(on);
    }

signals:
    void deviceActiveChanged(bool on);

private:
    bool active_ = false;
};
