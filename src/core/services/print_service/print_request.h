#pragma once

#include "core/models/json_codec.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>
#include <vector>

// Where a print request ended up. Only Written and Posted mean the request reached the watcher
// folder or the server; callers must not show a success text otherwise.
enum class PrintOutcome {
    Written, // the file is in the watcher folder under its final name
    Posted, // the server accepted "PrintRequest"
    Skipped, // the action needs a receipt layout and server setting 18 has none
    FolderMissing, // local printing, but the watcher folder does not exist
    WriteFailed, // the file could not be written or given its final name
    PostFailed, // "PrintRequest" failed
};

// The outcome with the server's message (its "message", else the status key) when the post failed.
struct PrintDelivery
{
    PrintOutcome outcome = PrintOutcome::Skipped;
    QString message;
};

// The one road of every print request: a JSON text whose "action" comes first and, except for
// kitchen tickets and messages, "default_printer_name" second. A terminal-POS station also hands
// it to the Bluetooth printer; then it is written to the watcher folder or posted to the server.
class PrintRequest
{
public:
    PrintRequest() = delete;

    // "NONE" when the station prints locally, else the station's default printer.
    static QString defaultPrinterName();
    // {"action", "default_printer_name"}; the writer appends the action's own keys in order.
    static Json make(const QString &action);
    // {"action"} alone, for "print_to_kitchen" and "kitchen_message".
    static Json makeWithoutPrinter(const QString &action);

    // Actions whose request the terminal-POS printer also prints.
    static bool isForTerminalPrinter(const QString &action);
    // Actions sent only while server setting 18 lists at least one receipt layout.
    static bool needsReceiptLayout(const QString &action);

    // Hands the request to the terminal printer (not awaited) when the action says so, stops when
    // a needed receipt layout is missing, then writes it to App::localPath or posts it to
    // "PrintRequest" as App::isPrintOnLocal says.
    static QCoro::Task<PrintOutcome> send(Json request);
    // The same, keeping the server's message of a failed post.
    static QCoro::Task<PrintDelivery> deliver(Json request);

    static bool reached(PrintOutcome outcome)
    {
        return outcome == PrintOutcome::Written || outcome == PrintOutcome::Posted;
    }
    static bool failed(PrintOutcome outcome) { return !reached(outcome) && outcome != PrintOutcome::Skipped; }

    // Writes the text as "<uuid-v4>.json" into the folder. The bytes go to a temporary name first and
    // are renamed once complete, so the watcher never reads half a request.
    static PrintOutcome writeToFolder(const QString &folder, const QByteArray &text, QString *writtenPath = nullptr);
    static QCoro::Task<PrintDelivery> post(QString text);

    // The common snackbar: "print" / "print_success" when the request reached its target,
    // "print" / "print_error" when it did not, nothing when it was skipped.
    static void showFeedback(PrintOutcome outcome);
    // Waits for a request started elsewhere and shows "print" / "print_error" when it did not get
    // through; a request that got through shows nothing.
    static QCoro::Task<PrintOutcome> reportFailure(QCoro::Task<PrintOutcome> sending);
    // Waits for every request started for one action; true when none of them failed to get through.
    static QCoro::Task<bool> noneFailed(std::vector<QCoro::Task<PrintOutcome>> sending);
    // Waits for every request started for one action, then shows one snackbar: the action's success
    // text when none failed to get through, else "print" / "print_error". The choice waits for the
    // requests because a second snackbar would be dropped while the first shows.
    static QCoro::Task<bool> reportOutcome(
        std::vector<QCoro::Task<PrintOutcome>> sending, QString successTitle, QString successMessage);
    // "print" / "print_error".
    static void showError();

    // Tests: called with the temporary path after the bytes are written and before the rename.
    static void setBeforeRenameHook(std::function<void(const QString &temporaryPath)> hook);
};
