#pragma once

#include "core/services/terminal_printer_service/i_terminal_printer_service.h"

#include <QStringList>

// A terminal printer that only records the request texts it was handed.
class RecordingTerminalPrinter : public ITerminalPrinterService
{
public:
    QStringList printed;
    QCoro::Task<void> onInit() override { co_return; }
    QCoro::Task<std::optional<IBluetoothPrinter::Device>> devicePaired() override { co_return std::nullopt; }
    QCoro::Task<void> onPrint(QString text) override
    {
        printed.append(text);
        co_return;
    }
    QCoro::Task<void> onPrintProcess(QByteArray) override { co_return; }
};
