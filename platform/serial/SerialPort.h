#pragma once
// A serial port in the terms of a serial control: a port number
// (COMn), opened and closed, text written to it and everything received so far
// read from it. Line settings are fixed at 9600 bits per second, 8 data bits, no
// parity, 1 stop bit, no flow control.
//
// Port n is the device /dev/ttyS(n-1) unless a device map names another device
// for it. Several port objects on one device share one open connection, as one
// modem serves both the dialler and the caller-ID line: each object sees every
// byte received while it holds the device open, and the device is released when
// the last of them closes.
//
// A device that goes away while open (a modem unplugged, the far end of a
// pseudo-terminal closed) closes the connection of every port object on it: each
// emits deviceLost() once, and errorString() names the device and what happened.
// Nothing keeps reading a device that hung up.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace serial {

// Maps a port number to a device path; "" means the default /dev/ttyS(n-1).
void SetDeviceMap(std::function<QString(int portNumber)> map);
// The device path of port n (n >= 1).
QString DevicePath(int portNumber);

class Connection;

class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    int CommPort() const { return port_; }
    // Ports are numbered from 1; 0 and negative numbers are refused (false), as
    // is a change while the port is open.
    bool setCommPort(int portNumber);

    bool PortOpen() const { return connection_ != nullptr; }
    // Opens the device of CommPort (false with the device and the reason in
    // errorString(), e.g. "/dev/ttyS2: there is no such device"); an open port
    // stays open.
    bool Open();
    // Closing a closed port does nothing.
    void Close();

    // Writes the text (Windows-1252) and waits until the device took it. False
    // when the port is closed or the write fails.
    bool Output(const QString &text);
    bool OutputBytes(const QByteArray &bytes);

    // Everything received since the last read; the buffer is emptied.
    QByteArray Input();

    QString errorString() const { return error_; }
    int errorNumber() const { return errorNumber_; }
    // The device the port last opened or tried to open ("" before the first try).
    QString devicePath() const { return device_; }

signals:
    // Bytes arrived (they are also kept for Input()).
    void received(const QByteArray &bytes);
    // The open device went away; the port is closed by now.
    void deviceLost();

private:
    friend class Connection;
    void deliver(const QByteArray &bytes);
    void lose(const QString &reason, int number);

    int port_ = 1;
    std::shared_ptr<Connection> connection_;
    QByteArray input_;
    QString error_;
    int errorNumber_ = 0;
    QString device_;
};

}  // namespace serial
