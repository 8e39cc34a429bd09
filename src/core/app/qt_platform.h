#pragma once

#include "core/app/platform_ports.h"

// The Qt implementations of the ports that need no widget. The window manager and the file
// picker are in the widget layer.

class QtPlatformInfo : public IPlatformInfo
{
public:
    Os os() const override;
    QString hostName() const override;
};

class QtProcessLauncher : public IProcessLauncher
{
public:
    bool exists(const QString &program) const override;
    bool start(const QString &program, const QStringList &arguments) override;
};

class QtUrlLauncher : public IUrlLauncher
{
public:
    bool open(const QUrl &url) override;
};

class QtNetworkProbe : public INetworkProbe
{
public:
    QList<QHostAddress> localIPv4Addresses() const override;
    QCoro::Task<bool> probe(QHostAddress host, quint16 port, std::chrono::milliseconds timeout) override;
};

// This build has no Bluetooth stack: no bonded devices, and nothing can be connected or printed.
class UnavailableBluetoothPrinter : public IBluetoothPrinter
{
public:
    QCoro::Task<QList<Device>> bondedDevices() override;
    QCoro::Task<bool> connect(Device device) override;
    QCoro::Task<bool> isConnected() override;
    QCoro::Task<bool> disconnect() override;
    QCoro::Task<bool> printImage(QImage image) override;
    QCoro::Task<bool> printNewLine() override;
    QCoro::Task<bool> paperCut() override;
};

// Registers the ports above in the Locator (the widget layer adds the rest).
void registerQtPlatformPorts();
