/*
 * Builds a kitchen message from one chosen note and one or more chosen printers and sends it as a
 * print request. onInit starts the reading of the notes, the press handlers change the two
 * choices, and onAcceptPressed checks both, builds the request from them and the open bill, and
 * closes the page once the message is handed over. Each coroutine holds a QPointer to the
 * controller, because the page may go away during a wait.
 */
#include "core/controllers/sale_controllers/sale_kitchen_message_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/note_controllers/note_controller.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/languages/language.h"
#include "core/services/print_service/print_request.h"

#include <algorithm>

SaleKitchenMessageController::SaleKitchenMessageController()
    : saleController(Registry::instance().find<SaleController>())
{
    // The note controller this page brings up goes with it, so the next picker starts afresh.
    noteController = Registry::instance().hold<NoteController>(this);
}

void SaleKitchenMessageController::onInit()
{
    Controller::onInit();
    start();
}

QCoro::Task<void> SaleKitchenMessageController::start()
{
    QPointer<SaleKitchenMessageController> self(this);
    if (noteController) {
        auto reading = noteController->onInitState(kitchenMessageCategory, QString(), 0);
        co_await reading;
    }
    if (self)
        isLoading = false;
}

void SaleKitchenMessageController::onNotePressed(const NoteModel &note)
{
    selectedNote = note;
}

QColor SaleKitchenMessageController::noteColorSeleted(const NoteModel &note) const
{
    // Notes are matched by id, so a copy of the chosen note from a later read still shows as
    // chosen.
    const bool chosen = selectedNote() && selectedNote()->id == note.id;
    return chosen ? primaryColor() : QColor(Qt::transparent);
}

void SaleKitchenMessageController::onPrinterPressed(int printerIndex)
{
    if (printerIndex < 0 || printerIndex >= int(App::printerList.size()))
        return;
    // A second press takes the printer out again: pressing 2, 0 and 2 leaves {0}, and one more
    // press of 2 gives {0, 2}.
    selectedPrinters.update([printerIndex](std::vector<int> &chosen) {
        const auto at = std::find(chosen.begin(), chosen.end(), printerIndex);
        if (at != chosen.end())
            chosen.erase(at);
        else
            chosen.push_back(printerIndex);
    });
}

QColor SaleKitchenMessageController::printerColorSeleted(int printerIndex) const
{
    const auto &chosen = selectedPrinters();
    const bool isChosen = std::find(chosen.begin(), chosen.end(), printerIndex) != chosen.end();
    return isChosen ? primaryColor() : QColor(Qt::transparent);
}

Json SaleKitchenMessageController::kitchenMessageRequest() const
{
    QString printerNames;
    for (int index : selectedPrinters()) {
        // The index was in range when it was pressed, but the list is shared and may have changed
        // since, so an index past its end is skipped here.
        if (index >= 0 && index < int(App::printerList.size()))
            printerNames += App::printerList[index].printer_name.value_or(QString()) + QStringLiteral(",");
    }
    // Drops the comma after the last name: with Bar at place 0 and Kitchen at place 2, the choice
    // {2, 0} gives "Kitchen,Bar,", then "Kitchen,Bar". On an empty string chop does nothing.
    printerNames.chop(1);

    // Without a sale controller the bill is null, and its number and table name are written from
    // nullopt instead of being read.
    const SaleModel *bill = saleController ? &saleController->sale() : nullptr;
    Json data = Json::object();
    data["sale_number"] = json::write(bill ? bill->sale_number : std::nullopt);
    data["table_name"] = json::write(bill ? bill->table_name : std::nullopt);
    data["message_text"] = json::write(selectedNote() ? selectedNote()->note.value_or(QString()) : QString());
    data["printer_names"] = json::write(printerNames);

    Json request = PrintRequest::makeWithoutPrinter(QStringLiteral("kitchen_message"));
    request["data"] = json::write(json::dump(data)); // a JSON text inside the request, not a nested object
    return request;
}

QCoro::Task<bool> SaleKitchenMessageController::onAcceptPressed()
{
    if (m_isSending)
        co_return false;
    QPointer<SaleKitchenMessageController> self(this);
    // Set before the first wait, since a second press can arrive while the snack bar closes. Each
    // later return with the controller still alive has to clear it, or the page could not send
    // again.
    m_isSending = true;
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return false;
    if (selectedPrinters().empty()) {
        m_isSending = false;
        App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("please_select_printer")));
        co_return false;
    }
    if (!selectedNote()) {
        m_isSending = false;
        App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("please_select_a_message")));
        co_return false;
    }
    // The request is built before the wait, so a note or printer pressed while it is being sent
    // does not change what goes out.
    auto sending = PrintRequest::send(kitchenMessageRequest());
    const PrintOutcome outcome = co_await sending;
    if (!self)
        co_return false;
    m_isSending = false;
    // A message that did not reach the watcher folder or the server is not sent: the page stays
    // open with its choice and the bill does not record it.
    if (!PrintRequest::reached(outcome)) {
        App::error(translate(QStringLiteral("print")), translate(QStringLiteral("print_error")));
        co_return false;
    }
    // Handed over, the message is sent: the page closes and says so whatever else is on screen, so it cannot
    // be sent twice. The page's controller may be gone after the wait.
    closePage();
    auto closingOther = App::onCloseSnackBar();
    co_await closingOther;
    App::alert(translate(QStringLiteral("print")), translate(QStringLiteral("print_success")));
    co_return true;
}

QCoro::Task<void> SaleKitchenMessageController::onCancelPressed()
{
    QPointer<SaleKitchenMessageController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (self)
        closePage();
}

void SaleKitchenMessageController::closePage()
{
    // The user may have left the page during a wait; without the route test, back() would close
    // whatever page is on screen now.
    if (ui_port::isInstalled() && ui_port::get().currentRoute() == sale_kitchen_message_screen::route)
        ui_port::get().back();
}
