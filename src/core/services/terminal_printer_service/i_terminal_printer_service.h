#pragma once

#include "core/app/platform_ports.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

// Prints on the paired Bluetooth thermal printer of a terminal-POS station: the server renders a
// print request as an image, which is printed in strips.
class ITerminalPrinterService
{
public:
    virtual ~ITerminalPrinterService() = default;
    // Reads the bonded devices into App::bluetoothDevices and connects the first when idle.
    virtual QCoro::Task<void> onInit() = 0;
    // The first bonded device the printer reports as connected.
    virtual QCoro::Task<std::optional<IBluetoothPrinter::Device>> devicePaired() = 0;
    // Posts the request to "TerminalPOSPrintRequest" and prints the returned image; completes once
    // the image has been handed over, before the paper.
    virtual QCoro::Task<void> onPrint(QString text) = 0;
    // Starts printing an encoded image when the printer is connected; returns at once.
    virtual QCoro::Task<void> onPrintProcess(QByteArray bytes) = 0;
};
