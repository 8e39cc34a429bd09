/*
 * Answers the platform ports through Qt's own classes and registers them in the Locator. The
 * system, process, URL and address ports are thin calls that return at once, while the network
 * probe is a coroutine that suspends its caller. The Bluetooth port answers every request with an
 * empty list or false.
 */
#include "core/app/qt_platform.h"

#include "core/app/locator.h"

#include <QCoroAbstractSocket>
#include <QDesktopServices>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QSysInfo>
#include <QTcpSocket>

// Android must be tested before Linux, because Qt defines Q_OS_LINUX there too.
IPlatformInfo::Os QtPlatformInfo::os() const
{
#if defined(Q_OS_WIN)
    return Os::Windows;
#elif defined(Q_OS_ANDROID)
    return Os::Android;
#elif defined(Q_OS_IOS)
    return Os::IOS;
#elif defined(Q_OS_MACOS)
    return Os::MacOS;
#elif defined(Q_OS_LINUX)
    return Os::Linux;
#else
    return Os::Other;
#endif
}

QString QtPlatformInfo::hostName() const
{
    return QSysInfo::machineHostName();
}

bool QtProcessLauncher::exists(const QString &program) const
{
    // A bare program name is resolved against the current directory, not searched for in PATH; a
    // directory does not count.
    const QFileInfo info(program);
    return info.exists() && info.isFile();
}

bool QtProcessLauncher::start(const QString &program, const QStringList &arguments)
{
    // Arguments are passed as a list, never through a shell.
    return QProcess::startDetached(program, arguments);
}

bool QtUrlLauncher::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QList<QHostAddress> QtNetworkProbe::localIPv4Addresses() const
{
    QList<QHostAddress> out;
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            out.append(a);
    }
    return out;
}

QCoro::Task<bool> QtNetworkProbe::probe(QHostAddress host, quint16 port, std::chrono::milliseconds timeout)
{
    QTcpSocket socket;
    socket.connectToHost(host, port);
    // Suspends the coroutine rather than blocking the thread; a refused connection and an expired
    // time-out both give false.
    const bool ok = co_await qCoro(socket).waitForConnected(timeout);
    // Drops the connection, or an attempt still under way, at once instead of waiting for an
    // orderly close.
    socket.abort();
    co_return ok;
}

QCoro::Task<QList<IBluetoothPrinter::Device>> UnavailableBluetoothPrinter::bondedDevices()
{
    co_return QList<Device>{};
}

QCoro::Task<bool> UnavailableBluetoothPrinter::connect(Device)
{
    co_return false;
}

QCoro::Task<bool> UnavailableBluetoothPrinter::isConnected()
{
    // The inherited isDeviceConnected() awaits this, so it answers false for any device as well.
    co_return false;
}

QCoro::Task<bool> UnavailableBluetoothPrinter::disconnect()
{
    co_return false;
}

QCoro::Task<bool> UnavailableBluetoothPrinter::printImage(QImage)
{
    co_return false;
}

QCoro::Task<bool> UnavailableBluetoothPrinter::printNewLine()
{
    co_return false;
}

QCoro::Task<bool> UnavailableBluetoothPrinter::paperCut()
{
    co_return false;
}

// Only the factories are stored here; each port is built at its first lookup. A second call
// replaces these five entries and their instances, so a test's own ports have to be registered
// after it.
void registerQtPlatformPorts()
{
    Locator &l = locator();
    l.registerLazySingleton<IPlatformInfo>([] { return std::make_shared<QtPlatformInfo>(); });
    l.registerLazySingleton<IProcessLauncher>([] { return std::make_shared<QtProcessLauncher>(); });
    l.registerLazySingleton<IUrlLauncher>([] { return std::make_shared<QtUrlLauncher>(); });
    l.registerLazySingleton<INetworkProbe>([] { return std::make_shared<QtNetworkProbe>(); });
    l.registerLazySingleton<IBluetoothPrinter>([] { return std::make_shared<UnavailableBluetoothPrinter>(); });
}
