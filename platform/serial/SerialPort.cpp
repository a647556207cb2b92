#include "platform/serial/SerialPort.h"

#include <QHash>
#include <QPointer>
#include <QSerialPort>
#include <vector>

#include "platform/text/Windows1252.h"

namespace serial {

namespace {

std::function<QString(int)> &deviceMap() {
    static std::function<QString(int)> map;
    return map;
}

QHash<QString, std::weak_ptr<Connection>> &openDevices() {
    static QHash<QString, std::weak_ptr<Connection>> devices;
    return devices;
}

}  // namespace

void SetDeviceMap(std::function<QString(int)> map) {
    deviceMap() = std::move(map);
}

QString DevicePath(int portNumber) {
    if (deviceMap()) {
        const QString mapped = deviceMap()(portNumber);
        if (!mapped.isEmpty()) return mapped;
    }
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

// One open device and the port objects that hold it.
class Connection {
public:
    explicit Connection(const QString &path) : path_(path) { port_.setPortName(path); }
    ~Connection() {
        port_.close();
        openDevices().remove(path_);
    }

    bool open(QString *error, int *number) {
        if (!port_.open(QIODevice::ReadWrite)) {
            *error = QStringLiteral("%1: %2").arg(path_, port_.errorString());
            *number = static_cast<int>(port_.error());
            return false;
        }
        port_.setBaudRate(QSerialPort::Baud9600);
        port_.setDataBits(QSerialPort::Data8);
        port_.setParity(QSerialPort::NoParity);
        port_.setStopBits(QSerialPort::OneStop);
        port_.setFlowControl(QSerialPort::NoFlowControl);
        // Whatever the device received while nobody had it open is stale.
        port_.clear(QSerialPort::Input);
        QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { distribute(); });
        return true;
    }

    void add(SerialPort *holder) { holders_.push_back(holder); }
    void remove(SerialPort *holder) { std::erase(holders_, QPointer<SerialPort>(holder)); }

    bool write(const QByteArray &bytes, QString *error, int *number) {
        if (port_.write(bytes) != bytes.size()) return fail(error, number);
        while (port_.bytesToWrite() > 0)
            if (!port_.waitForBytesWritten(5000)) return fail(error, number);
        return true;
    }

    // Takes in whatever the device holds now, without waiting.
    void poll() {
        for (int i = 0; i < 64 && port_.waitForReadyRead(0); ++i) {
        }
        distribute();
    }

private:
    bool fail(QString *error, int *number) {
        *error = QStringLiteral("%1: %2").arg(path_, port_.errorString());
        *number = static_cast<int>(port_.error());
        return false;
    }

    void distribute() {
        const QByteArray bytes = port_.readAll();
        if (bytes.isEmpty()) return;
        // A holder may close its port from its signal handler.
        const std::vector<QPointer<SerialPort>> holders = holders_;
        for (const QPointer<SerialPort> &h : holders)
            if (h) h->deliver(bytes);
    }

    QString path_;
    QSerialPort port_;
    std::vector<QPointer<SerialPort>> holders_;
};

SerialPort::SerialPort(QObject *parent) : QObject(parent) {}

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::setCommPort(int portNumber) {
    if (portNumber < 1) {
        error_ = QStringLiteral("Invalid port number %1").arg(portNumber);
        errorNumber_ = 8002;
        return false;
    }
    if (PortOpen()) {
        error_ = QStringLiteral("Port already open");
        errorNumber_ = 8005;
        return false;
    }
    port_ = portNumber;
    return true;
}

bool SerialPort::Open() {
    if (PortOpen()) return true;
    const QString path = DevicePath(port_);
    std::shared_ptr<Connection> connection = openDevices().value(path).lock();
    if (!connection) {
        connection = std::make_shared<Connection>(path);
        if (!connection->open(&error_, &errorNumber_)) return false;
        openDevices().insert(path, connection);
    }
    connection->add(this);
    connection_ = std::move(connection);
    input_.clear();
    return true;
}

void SerialPort::Close() {
    if (!connection_) return;
    connection_->remove(this);
    connection_.reset();
}

bool SerialPort::Output(const QString &text) {
    return OutputBytes(cp1252::encode(text));
}

bool SerialPort::OutputBytes(const QByteArray &bytes) {
    if (!connection_) {
        error_ = QStringLiteral("Port not open");
        errorNumber_ = 8018;
        return false;
    }
    return connection_->write(bytes, &error_, &errorNumber_);
}

QByteArray SerialPort::Input() {
    if (connection_) connection_->poll();
    return std::exchange(input_, QByteArray());
}

void SerialPort::deliver(const QByteArray &bytes) {
    input_ += bytes;
    emit received(bytes);
}

}  // namespace serial
