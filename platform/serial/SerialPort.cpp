#include "platform/serial/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>
#include <vector>

#include "platform/text/Windows1252.h"

namespace serial {

namespace {

Q_LOGGING_CATEGORY(lcSerial, "dorvane.serial", QtCriticalMsg)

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

namespace {

// Whether the device at `native` is a terminal, a serial port among them. A
// device that is none fails the port's open either as such or, while another
// program tries it at the same moment, at the port's lock; the reason is the
// same.
bool IsTerminal(const QByteArray &native) {
    const int fd = ::open(native.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;  // unknown: the port's own reason stands
    const bool terminal = ::isatty(fd) != 0;
    ::close(fd);
    return terminal;
}

}  // namespace

// Why a device could not be opened, in words a person reads: the device, what it
// is when it is no serial port, and the system's own reason.
QString OpenFailure(const QString &path, QSerialPort::SerialPortError error, const QString &systemText) {
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &info) != 0)
        return QStringLiteral("%1: there is no such device (%2)").arg(path, systemText);
    if (S_ISDIR(info.st_mode)) return QStringLiteral("%1: this is a folder, not a serial device").arg(path);
    if (S_ISREG(info.st_mode)) return QStringLiteral("%1: this is a plain file, not a serial device").arg(path);
    if (error == QSerialPort::UnsupportedOperationError || !IsTerminal(native))
        return QStringLiteral("%1: this is not a serial device (%2)").arg(path, systemText);
    if (error == QSerialPort::PermissionError)
        return QStringLiteral("%1: no permission to use the device, or another program holds it (%2)")
            .arg(path, systemText);
    return QStringLiteral("%1: %2").arg(path, systemText);
}

// One open device and the port objects that hold it.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    explicit Connection(const QString &path) : path_(path), port_(new QSerialPort) { port_->setPortName(path); }
    ~Connection() {
        port_->disconnect();
        port_->close();
        // Destroyed from within one of the port's own signals (a holder closed
        // its port while handling bytes): the port object goes once that returns.
        if (dispatching_ > 0) port_.release()->deleteLater();
        if (openDevices().value(path_).expired()) openDevices().remove(path_);
    }

    bool open(QString *error, int *number) {
        if (!port_->open(QIODevice::ReadWrite)) {
            *error = OpenFailure(path_, port_->error(), port_->errorString());
            *number = static_cast<int>(port_->error());
            qCWarning(lcSerial).noquote() << "could not open" << *error;
            return false;
        }
        port_->setBaudRate(QSerialPort::Baud9600);
        port_->setDataBits(QSerialPort::Data8);
        port_->setParity(QSerialPort::NoParity);
        port_->setStopBits(QSerialPort::OneStop);
        port_->setFlowControl(QSerialPort::NoFlowControl);
        // Whatever the device received while nobody had it open is stale.
        port_->clear(QSerialPort::Input);
        QObject::connect(port_.get(), &QSerialPort::readyRead, port_.get(), [this] { distribute(); });
        QObject::connect(port_.get(), &QSerialPort::errorOccurred, port_.get(),
                         [this](QSerialPort::SerialPortError e) { noticeError(e); });
        return true;
    }

    void add(SerialPort *holder) { holders_.push_back(holder); }
    void remove(SerialPort *holder) { std::erase(holders_, QPointer<SerialPort>(holder)); }

    bool write(const QByteArray &bytes, QString *error, int *number) {
        if (port_->write(bytes) != bytes.size()) return fail(error, number);
        while (port_->bytesToWrite() > 0)
            if (!port_->waitForBytesWritten(5000)) return fail(error, number);
        return true;
    }

    // Takes in whatever the device holds now, without waiting.
    void poll() {
        const std::weak_ptr<Connection> alive = weak_from_this();
        ++dispatching_;
        for (int i = 0; i < 64 && port_->waitForReadyRead(0); ++i) {
            if (alive.expired()) return;
        }
        if (alive.expired()) return;
        --dispatching_;
        distribute();
    }

private:
    // A write that fails because the device went away ends the connection at
    // once: the writer learns that its port is closed, and every holder hears why.
    bool fail(QString *error, int *number) {
        *number = static_cast<int>(port_->error());
        *error = QStringLiteral("%1: %2").arg(path_, port_->errorString());
        qCWarning(lcSerial).noquote() << "could not write" << *error;
        if (hungUp()) {
            const std::shared_ptr<Connection> self = shared_from_this();
            lose();
        }
        return false;
    }

    // The device hung up or went away: reading it gives nothing but the same
    // "ready" again, so the connection is given up rather than read on.
    bool hungUp() const {
        pollfd p{static_cast<int>(port_->handle()), POLLIN, 0};
        if (p.fd < 0) return true;
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    QString lossReason() const {
        return QFileInfo::exists(path_) ? QStringLiteral("%1: the device hung up").arg(path_)
                                        : QStringLiteral("%1: the device is gone").arg(path_);
    }

    void noticeError(QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ResourceError || ((e == QSerialPort::ReadError || e == QSerialPort::WriteError) && hungUp()))
            scheduleLoss();
    }

    // The port is closed outside its own signals: its error arrives from within
    // its reading.
    void scheduleLoss() {
        if (lossScheduled_) return;
        lossScheduled_ = true;
        QTimer::singleShot(0, [alive = weak_from_this()] {
            if (const std::shared_ptr<Connection> self = alive.lock()) self->lose();
        });
    }

    void lose() {
        lossScheduled_ = true;
        const QString reason = lossReason();
        const int number = static_cast<int>(QSerialPort::ResourceError);
        qCWarning(lcSerial).noquote() << "lost the open device" << reason << "- closing it for"
                                      << holders_.size() << "port(s)";
        port_->disconnect();
        port_->close();
        if (openDevices().value(path_).lock().get() == this) openDevices().remove(path_);
        const std::vector<QPointer<SerialPort>> holders = std::exchange(holders_, {});
        for (const QPointer<SerialPort> &h : holders)
            if (h) h->lose(reason, number);
    }

    void distribute() {
        const std::weak_ptr<Connection> alive = weak_from_this();
        // Bytes that arrive while a holder handles earlier ones wait in the port
        // without a further signal; they are handed on as soon as it returns.
        for (;;) {
            if (!port_->isOpen()) return;
            const QByteArray bytes = port_->readAll();
            if (bytes.isEmpty()) return;
            // A holder may close its port from its signal handler.
            const std::vector<QPointer<SerialPort>> holders = holders_;
            ++dispatching_;
            for (const QPointer<SerialPort> &h : holders) {
                if (h) h->deliver(bytes);
                if (alive.expired()) return;
            }
            --dispatching_;
        }
    }

    QString path_;
    std::unique_ptr<QSerialPort> port_;
    std::vector<QPointer<SerialPort>> holders_;
    int dispatching_ = 0;
    bool lossScheduled_ = false;
};

SerialPort::SerialPort(QObject *parent) : QObject(parent) {}

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::setCommPort(int portNumber) {
    if (portNumber < 1) {
        error_ = QStringLiteral("Invalid port number %1").arg(portNumber);
        errorNumber_ = 8002;
        qCWarning(lcSerial).noquote() << error_;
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
    device_ = path;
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
        qCWarning(lcSerial).noquote() << "could not write to" << QStringLiteral("COM%1:").arg(port_) << error_;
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

void SerialPort::lose(const QString &reason, int number) {
    connection_.reset();
    error_ = reason;
    errorNumber_ = number;
    emit deviceLost();
}

}  // namespace serial
