/*
 * Stands in for the operating system behind the platform ports, so that code asking the locator
 * for a port reaches objects the test controls. The public fields work both ways: a test sets
 * those that decide the answers and reads those that record the calls. The network probe still
 * does real work, but on loopback alone. FakePlatform creates the fakes, registers them when it is
 * built and unregisters them when it goes, so lookups belong within its lifetime.
 */
#pragma once

#include "core/app/locator.h"
#include "core/app/platform_ports.h"
#include "core/app/qt_platform.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <memory>

// Recording fakes of the platform ports.

class FakePlatformInfo : public IPlatformInfo
{
public:
    Os currentOs = Os::Linux;
    QString host = QStringLiteral("station-01");
    Os os() const override { return currentOs; }
    QString hostName() const override { return host; }
};

class FakeWindowManager : public IWindowManager
{
public:
    // One log in call order, so a test can check sequences such as "show" before "focus". The
    // state queries leave no entry.
    QStringList calls;
    bool fullScreen = false;
    bool maximized = false;
    // Stays -1 until exit() is called. exit(0) sets it to 0 and logs "exit:0", while the test
    // process runs on.
    int exitCode = -1;
    void setFullScreen(bool on) override
    {
        fullScreen = on;
        calls << (on ? QStringLiteral("fullScreen") : QStringLiteral("leaveFullScreen"));
    }
    bool isFullScreen() const override { return fullScreen; }
    void show() override { calls << QStringLiteral("show"); }
    void focus() override { calls << QStringLiteral("focus"); }
    void setResizable(bool on) override { calls << (on ? QStringLiteral("resizable") : QStringLiteral("fixed")); }
    bool isMaximized() const override { return maximized; }
    void maximize() override
    {
        maximized = true;
        calls << QStringLiteral("maximize");
    }
    void unmaximize() override
    {
        maximized = false;
        calls << QStringLiteral("unmaximize");
    }
    void minimize() override { calls << QStringLiteral("minimize"); }
    void startDragging() override { calls << QStringLiteral("startDragging"); }
    void exit(int code) override
    {
        exitCode = code;
        calls << QStringLiteral("exit:%1").arg(code);
    }
};

class FakeProcessLauncher : public IProcessLauncher
{
public:
    // The programs exists() reports as present, compared by the exact string. start() does not
    // consult this list, so a program missing here can still be started.
    QStringList existing;
    struct Started
    {
        QString program;
        QStringList arguments;
    };
    QList<Started> started;
    // Decides only what start() returns: with false, the attempt is still found in `started`.
    bool startResult = true;
    bool exists(const QString &program) const override { return existing.contains(program); }
    bool start(const QString &program, const QStringList &arguments) override
    {
        started.append({program, arguments});
        return startResult;
    }
};

class FakeUrlLauncher : public IUrlLauncher
{
public:
    QList<QUrl> opened;
    bool open(const QUrl &url) override
    {
        // The URL is only noted and no browser opens; the caller is told it succeeded.
        opened.append(url);
        return true;
    }
};

class FakeFilePicker : public IFilePicker
{
public:
    std::optional<QString> nextPick; // nothing: the user cancels
    QList<QStringList> asked;
    QCoro::Task<std::optional<QString>> pickFile(QStringList extensions) override
    {
        // Noted before the answer is chosen, so a cancelled pick shows up here as well.
        asked.append(extensions);
        // A copy: returning the member from a coroutine would move it out (g++ 12).
        std::optional<QString> pick = nextPick;
        co_return pick;
    }
};

// Scans loopback for real; the station's own addresses are whatever the test says.
class FakeNetworkProbe : public QtNetworkProbe
{
public:
    // Changing these alters what the station believes its own addresses are, not which hosts
    // probe() will contact.
    QList<QHostAddress> addresses{QHostAddress(QStringLiteral("127.0.0.1"))};
    QList<QHostAddress> probed;
    QList<QHostAddress> localIPv4Addresses() const override { return addresses; }
    QCoro::Task<bool> probe(QHostAddress host, quint16 port, std::chrono::milliseconds timeout) override
    {
        // Recorded ahead of the loopback check, so a test can see which outside hosts the code
        // tried even though they are answered with false and no connection is made.
        probed.append(host);
        // Never let a test reach beyond loopback.
        if (!host.isLoopback())
            co_return false;
        co_return co_await QtNetworkProbe::probe(host, port, timeout);
    }
};

class FakeBluetoothPrinter : public IBluetoothPrinter
{
public:
    QList<Device> devices;
    bool connectResult = true;
    bool connected = false;
    QList<Device> connectedTo;
    QList<QImage> printedImages;
    int newLines = 0;
    int cuts = 0;
    QCoro::Task<QList<Device>> bondedDevices() override
    {
        QList<Device> copy = devices; // returning the member itself would move it out (g++ 12)
        co_return copy;
    }
    QCoro::Task<bool> connect(Device device) override
    {
        connectedTo.append(device);
        // The result also becomes the new state, so a failed attempt ends a connection that was up
        // before.
        connected = connectResult;
        co_return connectResult;
    }
    QCoro::Task<bool> isConnected() override { co_return connected; }
    QCoro::Task<bool> disconnect() override
    {
        connected = false;
        co_return true;
    }
    QCoro::Task<bool> printImage(QImage image) override
    {
        // An image refused for want of a connection is not recorded, unlike line feeds and cuts,
        // which are counted either way.
        if (!connected)
            co_return false;
        printedImages.append(image);
        co_return true;
    }
    QCoro::Task<bool> printNewLine() override
    {
        // Counts the request before answering, so the number includes requests made while
        // disconnected.
        ++newLines;
        co_return connected;
    }
    QCoro::Task<bool> paperCut() override
    {
        ++cuts;
        co_return connected;
    }
};

// Every port replaced by its fake in the Locator, for the scope of a test.
struct FakePlatform
{
    // Kept under the concrete types, so a test can reach the recording fields that the port
    // interfaces do not offer.
    std::shared_ptr<FakePlatformInfo> info = std::make_shared<FakePlatformInfo>();
    std::shared_ptr<FakeWindowManager> window = std::make_shared<FakeWindowManager>();
    std::shared_ptr<FakeProcessLauncher> processes = std::make_shared<FakeProcessLauncher>();
    std::shared_ptr<FakeUrlLauncher> urls = std::make_shared<FakeUrlLauncher>();
    std::shared_ptr<FakeFilePicker> files = std::make_shared<FakeFilePicker>();
    std::shared_ptr<FakeNetworkProbe> network = std::make_shared<FakeNetworkProbe>();
    std::shared_ptr<FakeBluetoothPrinter> bluetooth = std::make_shared<FakeBluetoothPrinter>();

    FakePlatform()
    {
        Locator &l = locator();
        // Registered under the interface type, the same type the destructor unregisters by. A port
        // added here needs its counterpart there, or its fake stays registered after the test.
        l.registerInstance<IPlatformInfo>(info);
        l.registerInstance<IWindowManager>(window);
        l.registerInstance<IProcessLauncher>(processes);
        l.registerInstance<IUrlLauncher>(urls);
        l.registerInstance<IFilePicker>(files);
        l.registerInstance<INetworkProbe>(network);
        l.registerInstance<IBluetoothPrinter>(bluetooth);
    }
    ~FakePlatform()
    {
        Locator &l = locator();
        l.unregister<IPlatformInfo>();
        l.unregister<IWindowManager>();
        l.unregister<IProcessLauncher>();
        l.unregister<IUrlLauncher>();
        l.unregister<IFilePicker>();
        l.unregister<INetworkProbe>();
        l.unregister<IBluetoothPrinter>();
    }
};
