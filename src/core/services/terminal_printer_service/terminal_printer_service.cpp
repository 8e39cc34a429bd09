/*
 * Turns a print request into paper. onPrint posts the request, decodes the base64 image in the
 * reply and passes it to onPrintProcess, which starts printRun without waiting for it. printRun
 * scales the image, cuts it into strips and hands them to the printer port. onInit fills
 * App::bluetoothDevices, the list devicePaired goes through, so it has to run first.
 */
#include "core/services/terminal_printer_service/terminal_printer_service.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/models/clock.h"
#include "core/models/json_codec.h"
#include "core/services/api_service/api.h"

#include <QBuffer>
#include <chrono>
#include <vector>

namespace {

// Null when no printer port is registered, so callers test the result before using it.
IBluetoothPrinter *printerPort()
{
    Locator &l = locator();
    return l.isRegistered<IBluetoothPrinter>() ? &l.get<IBluetoothPrinter>() : nullptr;
}

// Connects the first bonded device unless the printer already has a connection. A failed
// connection is left for the settings screen to show.
QCoro::Task<void> connectWhenIdle(IBluetoothPrinter::Device device)
{
    IBluetoothPrinter *printer = printerPort();
    if (!printer)
        co_return;
    // An existing connection is kept, whichever device it belongs to.
    if (co_await printer->isConnected())
        co_return;
    auto connecting = printer->connect(std::move(device));
    co_await connecting;
}

// One image: every strip, two new lines and the cut are handed to the printer in one run without
// waiting between them, so the strips of two images never interleave; the pause comes after.
QCoro::Task<void> printRun(QByteArray bytes)
{
    IBluetoothPrinter *printer = printerPort();
    if (!printer || !(co_await printer->isConnected()))
        co_return;
    const QImage image = QImage::fromData(bytes);
    // Bytes that do not decode give a null image and so no strips; then not even the cut is sent.
    const QList<QImage> strips = TerminalPrinterService::printStrips(image);
    if (strips.isEmpty())
        co_return;
    // A QCoro task starts running when it is called, not when it is awaited. Each push below
    // therefore already hands its work over, and the loop after them only waits for the results.
    std::vector<QCoro::Task<bool>> sent;
    for (const QImage &strip : strips) {
        const QImage encoded = QImage::fromData(TerminalPrinterService::encodeStrip(strip), "JPEG");
        // A strip that does not survive the JPEG round trip is sent as it was cut.
        sent.push_back(printer->printImage(encoded.isNull() ? strip : encoded));
    }
    sent.push_back(printer->printNewLine());
    sent.push_back(printer->printNewLine());
    sent.push_back(printer->paperCut());
    for (auto &task : sent)
        co_await task;
    auto pause = clock_source::current().sleep(std::chrono::seconds(1));
    co_await pause;
}

} // namespace

bool TerminalPrinterService::isTerminalStation()
{
    if (!App::currentStation.is_terminal_pos)
        return false;
    Locator &l = locator();
    if (!l.isRegistered<IPlatformInfo>())
        return false;
    const IPlatformInfo::Os os = l.get<IPlatformInfo>().os();
    return os == IPlatformInfo::Os::Android || os == IPlatformInfo::Os::IOS || os == IPlatformInfo::Os::MacOS;
}

QCoro::Task<void> TerminalPrinterService::onInit()
{
    if (!isTerminalStation())
        co_return;
    // Cleared before the port is looked up, so without a printer the list ends empty, not stale.
    App::bluetoothDevices.clear();
    IBluetoothPrinter *printer = printerPort();
    if (!printer)
        co_return;
    const QList<IBluetoothPrinter::Device> bonded = co_await printer->bondedDevices();
    App::bluetoothDevices.append(bonded);
    if (!App::bluetoothDevices.isEmpty())
        connectWhenIdle(App::bluetoothDevices.first()); // not awaited
}

QCoro::Task<std::optional<IBluetoothPrinter::Device>> TerminalPrinterService::devicePaired()
{
    IBluetoothPrinter *printer = printerPort();
    if (!printer)
        co_return std::nullopt;
    // A copy, because onInit may clear or refill the shared list while this loop is suspended.
    const QList<IBluetoothPrinter::Device> devices = App::bluetoothDevices;
    for (const IBluetoothPrinter::Device &device : devices) {
        auto asking = printer->isDeviceConnected(device);
        if (co_await asking)
            co_return device;
    }
    co_return std::nullopt;
}

QCoro::Task<void> TerminalPrinterService::onPrint(QString text)
{
    if (!isTerminalStation())
        co_return;
    // Calls are made outside co_await expressions: g++ 12 may destroy their temporaries twice.
    auto posting = API::POST(App::localApi, QStringLiteral("TerminalPOSPrintRequest"), std::move(text));
    const POSTResponse reply = co_await posting;
    if (!reply.isSuccess)
        co_return;
    QString fileData;
    try {
        const Json body = json::parse(reply.content);
        json::requireObject(body, "TerminalPOSPrintRequest");
        fileData = json::optString(body, "file_data").value_or(QString());
    } catch (const JsonError &) {
        co_return; // a reply without a readable image prints nothing
    }
    if (fileData.isEmpty())
        co_return;
    // Strict decoding: one invalid character rejects the whole image, where the default mode would
    // skip it and return damaged bytes.
    const auto decoded = QByteArray::fromBase64Encoding(fileData.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        co_return;
    auto handing = onPrintProcess(std::move(*decoded));
    co_await handing;
}

QCoro::Task<void> TerminalPrinterService::onPrintProcess(QByteArray bytes)
{
    // The bytes are moved into the coroutine's own parameter, so they outlive this call.
    printRun(std::move(bytes)); // not awaited: the strips follow once the printer answers
    co_return;
}

QList<QImage> TerminalPrinterService::printStrips(const QImage &image)
{
    QList<QImage> strips;
    if (image.isNull() || image.width() <= 0)
        return strips;
    // Multiplied in 64 bits so that a tall image cannot overflow. An image of 750 by 1001 gives
    // 375 * 1001 / 750 = 500.
    const int height = int((qint64(kPaperWidth) * image.height()) / image.width());
    // A very flat image can come out at zero: 1000 by 2 gives 750 / 1000 = 0.
    if (height <= 0)
        return strips;
    const QImage scaled = image.scaled(kPaperWidth, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A height of 500 gives six strips of 75 rows and a last one of 50.
    for (int top = 0; top < scaled.height(); top += kStripRows)
        strips.append(scaled.copy(0, top, scaled.width(), std::min(kStripRows, scaled.height() - top)));
    return strips;
}

QByteArray TerminalPrinterService::encodeStrip(const QImage &strip)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    strip.save(&buffer, "JPEG", 100);
    return bytes;
}
