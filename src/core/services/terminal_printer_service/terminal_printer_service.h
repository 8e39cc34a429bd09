#pragma once

#include "core/services/terminal_printer_service/i_terminal_printer_service.h"

#include <QImage>
#include <QList>

// Holds no state of its own: the bonded devices live in App, the printer is the IBluetoothPrinter
// port of the Locator. Only a terminal-POS station on Android, iOS or macOS prints.
class TerminalPrinterService : public ITerminalPrinterService
{
public:
    static constexpr int kPaperWidth = 375;
    static constexpr int kStripRows = 75;

    QCoro::Task<void> onInit() override;
    QCoro::Task<std::optional<IBluetoothPrinter::Device>> devicePaired() override;
    QCoro::Task<void> onPrint(QString text) override;
    QCoro::Task<void> onPrintProcess(QByteArray bytes) override;

    // The station is a terminal POS on a system that has the Bluetooth printer.
    static bool isTerminalStation();
    // The image scaled to the paper width (aspect kept, height cut to a whole number) and cut
    // into strips of kStripRows rows from the top; the last strip holds what remains.
    static QList<QImage> printStrips(const QImage &image);
    // A strip as the printer receives it: JPEG at quality 100.
    static QByteArray encodeStrip(const QImage &strip);
};
