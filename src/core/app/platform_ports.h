#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHostAddress>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <optional>

// The station's platform, one small port each. Looked up through the Locator so that tests can
// pretend to be another system (e.g. Windows, to exercise the window menus).

class IPlatformInfo
{
public:
    enum class Os { Windows, MacOS, Linux, Android, IOS, Other };
    virtual ~IPlatformInfo() = default;
    virtual Os os() const = 0;
    bool isWindows() const { return os() == Os::Windows; }
    bool isDesktop() const { return os() == Os::Windows || os() == Os::MacOS || os() == Os::Linux; }
    bool isMobile() const { return os() == Os::Android || os() == Os::IOS; }
    virtual QString hostName() const = 0;
};

class IWindowManager
{
public:
    virtual ~IWindowManager() = default;
    virtual void setFullScreen(bool on) = 0;
    virtual bool isFullScreen() const = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void setResizable(bool on) = 0;
    virtual bool isMaximized() const = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual void minimize() = 0;
    virtual void startDragging() = 0;
    // Ends the program with the exit code.
    virtual void exit(int code) = 0;
};

class IProcessLauncher
{
public:
    virtual ~IProcessLauncher() = default;
    virtual bool exists(const QString &program) const = 0;
    // Starts a detached program; false when it could not be started.
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
};

class IUrlLauncher
{
public:
    virtual ~IUrlLauncher() = default;
    virtual bool open(const QUrl &url) = 0;
};

class IFilePicker
{
public:
    virtual ~IFilePicker() = default;
    // The path of the picked file, or nothing when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> pickFile(QStringList extensions) = 0;
};

class INetworkProbe
{
public:
    virtual ~INetworkProbe() = default;
    // The station's own IPv4 addresses (not loopback).
    virtual QList<QHostAddress> localIPv4Addresses() const = 0;
    // True when something accepts a TCP connection at host:port within the time-out.
    virtual QCoro::Task<bool> probe(QHostAddress host, quint16 port, std::chrono::milliseconds timeout) = 0;
};

class IBluetoothPrinter
{
public:
    struct Device
    {
        QString name;
        QString address;
    };
    virtual ~IBluetoothPrinter() = default;
    virtual QCoro::Task<QList<Device>> bondedDevices() = 0;
    virtual QCoro::Task<bool> connect(Device device) = 0;
    virtual QCoro::Task<bool> isConnected() = 0;
    // Whether this device is the connected one. A port that cannot tell devices apart answers
    // whether anything is connected.
    virtual QCoro::Task<bool> isDeviceConnected(Device device)
    {
        Q_UNUSED(device);
        co_return co_await isConnected();
    }
    virtual QCoro::Task<bool> disconnect() = 0;
    virtual QCoro::Task<bool> printImage(QImage image) = 0;
    virtual QCoro::Task<bool> printNewLine() = 0;
    virtual QCoro::Task<bool> paperCut() = 0;
};
