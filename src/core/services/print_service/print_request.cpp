/*
 * Builds print requests as JSON and delivers each to a watcher folder or to the server, with a
 * copy for the Bluetooth printer when the action calls for one. make or makeWithoutPrinter starts
 * a request, and send or deliver takes it by value once the caller has added its keys. The result
 * travels back as a PrintOutcome, which the feedback functions turn into a snackbar. Printer name,
 * folder, server address and receipt layouts are read from App at the moment of use, so they must
 * be loaded before a request is made.
 */
#include "core/services/print_service/print_request.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/terminal_printer_service/i_terminal_printer_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

std::function<void(const QString &)> &beforeRenameHook()
{
    // One function object shared by setBeforeRenameHook and writeToFolder; it is empty until a
    // hook is set.
    static std::function<void(const QString &)> hook;
    return hook;
}

const QSet<QString> &terminalPrinterActions()
{
    static const QSet<QString> actions {
        QStringLiteral("print_receipt"),
        QStringLiteral("reprint_receipt"),
        QStringLiteral("print_request_bill"),
        QStringLiteral("print_park"),
        QStringLiteral("print_deleted_sale_order"),
        QStringLiteral("print_waiting_order"),
        QStringLiteral("print_coupon_voucher_receipt"),
        QStringLiteral("print_wifi_password"),
        QStringLiteral("print_close_cashier_shift_summary"),
        QStringLiteral("print_close_cashier_shift_sale_product"),
        QStringLiteral("print_close_cashier_shift_sale_transaction"),
        QStringLiteral("print_close_working_day_summary"),
        QStringLiteral("print_close_working_day_sale_product"),
        QStringLiteral("print_close_working_day_sale_transaction"),
    };
    return actions;
}

// Each of these actions is also in terminalPrinterActions. "reprint_receipt" is only there, so a
// reprint goes out even when no receipt layout is listed.
const QSet<QString> &receiptLayoutActions()
{
    static const QSet<QString> actions {
        QStringLiteral("print_receipt"),
        QStringLiteral("print_close_cashier_shift_summary"),
        QStringLiteral("print_close_cashier_shift_sale_product"),
        QStringLiteral("print_close_cashier_shift_sale_transaction"),
        QStringLiteral("print_close_working_day_summary"),
        QStringLiteral("print_close_working_day_sale_product"),
        QStringLiteral("print_close_working_day_sale_transaction"),
    };
    return actions;
}

} // namespace

QString PrintRequest::defaultPrinterName()
{
    return App::isPrintOnLocal ? QStringLiteral("NONE") : App::defaultPrinterName;
}

Json PrintRequest::make(const QString &action)
{
    Json j = makeWithoutPrinter(action);
    j["default_printer_name"] = json::write(defaultPrinterName());
    return j;
}

Json PrintRequest::makeWithoutPrinter(const QString &action)
{
    Json j = Json::object();
    j["action"] = json::write(action);
    return j;
}

bool PrintRequest::isForTerminalPrinter(const QString &action)
{
    return terminalPrinterActions().contains(action);
}

bool PrintRequest::needsReceiptLayout(const QString &action)
{
    return receiptLayoutActions().contains(action);
}

QCoro::Task<PrintOutcome> PrintRequest::send(Json request)
{
    auto delivering = deliver(std::move(request));
    const PrintDelivery delivery = co_await delivering;
    co_return delivery.outcome;
}

QCoro::Task<PrintDelivery> PrintRequest::deliver(Json request)
{
    const auto *actionValue = json::find(request, "action");
    // A missing or non-text action becomes an empty string, which is in neither set: the request
    // then skips both the terminal printer and the layout check and goes straight to its target.
    const QString action
        = actionValue && actionValue->is_string() ? json::str(actionValue->get<std::string>()) : QString();
    // Written out once, so the terminal printer and the target receive the same text.
    const QString text = json::dump(request);

    // Comes before the layout check, so a "print_receipt" that ends as Skipped may already have
    // been handed to the Bluetooth printer.
    if (isForTerminalPrinter(action) && locator().isRegistered<ITerminalPrinterService>()) {
        // Not awaited: the Bluetooth printer works while the request goes on to its target.
        locator().get<ITerminalPrinterService>().onPrint(text);
    }
    if (needsReceiptLayout(action) && App::getReceiptList().empty())
        co_return PrintDelivery { PrintOutcome::Skipped, {} };

    if (App::isPrintOnLocal)
        co_return PrintDelivery { writeToFolder(App::localPath, text.toUtf8()), {} };
    // Calls are made outside co_await expressions throughout: g++ 12 may destroy their
    // temporaries twice.
    auto posting = post(text);
    co_return co_await posting;
}

PrintOutcome PrintRequest::writeToFolder(const QString &folder, const QByteArray &text, QString *writtenPath)
{
    // The folder is not created here. The empty path is refused explicitly because QDir would take
    // it as the current directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return PrintOutcome::FolderMissing;

    const QDir dir(folder);
    const QString id = uuid::v4();
    // The watcher reads only "*.json": the partial file never carries that ending.
    const QString temporaryPath = dir.filePath(QStringLiteral(".") + id + QStringLiteral(".part"));
    const QString finalPath = dir.filePath(id + QStringLiteral(".json"));

    QFile file(temporaryPath);
    // NewOnly makes the open fail when the name already exists, so another request's partial file
    // is not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return PrintOutcome::WriteFailed;
    // A short write counts as a failure, and the flush brings out errors, such as a full disk,
    // that buffering would hide until later.
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    // The error is read after close, so a failure while closing also counts and the partial file
    // is removed.
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(temporaryPath);
        return PrintOutcome::WriteFailed;
    }
    // The file is complete and closed here but still has its temporary name.
    if (beforeRenameHook())
        beforeRenameHook()(temporaryPath);
    // An existing final file is left untouched and reported as WriteFailed. On either failure the
    // temporary file is removed, so none piles up in the folder.
    if (QFileInfo::exists(finalPath) || !QFile::rename(temporaryPath, finalPath)) {
        QFile::remove(temporaryPath);
        return PrintOutcome::WriteFailed;
    }
    // Set only on success; after any failure the caller's string keeps its old value.
    if (writtenPath)
        *writtenPath = finalPath;
    return PrintOutcome::Written;
}

QCoro::Task<PrintDelivery> PrintRequest::post(QString text)
{
    auto posting = API::POST(App::localApi, QStringLiteral("PrintRequest"), std::move(text));
    const POSTResponse reply = co_await posting;
    if (reply.isSuccess)
        co_return PrintDelivery { PrintOutcome::Posted, {} };
    co_return PrintDelivery { PrintOutcome::PostFailed, reply.message };
}

void PrintRequest::showFeedback(PrintOutcome outcome)
{
    // Skipped is neither reached nor failed, so it falls through both branches.
    if (reached(outcome))
        App::alert(translate(QStringLiteral("print")), translate(QStringLiteral("print_success")));
    else if (failed(outcome))
        showError();
}

QCoro::Task<PrintOutcome> PrintRequest::reportFailure(QCoro::Task<PrintOutcome> sending)
{
    const PrintOutcome outcome = co_await sending;
    if (failed(outcome))
        showError();
    co_return outcome;
}

QCoro::Task<bool> PrintRequest::noneFailed(std::vector<QCoro::Task<PrintOutcome>> sending)
{
    bool reachedAll = true;
    // QCoro tasks start when they are created, so the requests are already under way and waiting
    // in turn does not run them in turn. A failure does not end the loop; the rest are still
    // awaited.
    for (QCoro::Task<PrintOutcome> &each : sending) {
        const PrintOutcome outcome = co_await each;
        // Skipped does not count against the result: Posted and Skipped give true, Posted and
        // PostFailed give false. An empty list gives true.
        reachedAll = reachedAll && !failed(outcome);
    }
    co_return reachedAll;
}

QCoro::Task<bool> PrintRequest::reportOutcome(
    std::vector<QCoro::Task<PrintOutcome>> sending, QString successTitle, QString successMessage)
{
    auto waiting = noneFailed(std::move(sending));
    const bool reachedAll = co_await waiting;
    if (reachedAll)
        App::alert(successTitle, successMessage);
    else
        showError();
    co_return reachedAll;
}

void PrintRequest::showError()
{
    App::error(translate(QStringLiteral("print")), translate(QStringLiteral("print_error")));
}

void PrintRequest::setBeforeRenameHook(std::function<void(const QString &)> hook)
{
    // The hook stays in place for all later writes until replaced; passing an empty function
    // clears it.
    beforeRenameHook() = std::move(hook);
}
