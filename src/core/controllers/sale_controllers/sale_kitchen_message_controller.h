#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/json_codec.h"
#include "core/models/note_models/note_model.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class NoteController;
class SaleController;

// The kitchen-message page of a saved bill: one message of note category 10 (read and created through
// the note picker's controller) and the printers it goes to, sent as a "kitchen_message" print request.
class SaleKitchenMessageController : public Controller
{
    Q_OBJECT
public:
    static constexpr int kitchenMessageCategory = 10;

    SaleKitchenMessageController();

    QPointer<SaleController> saleController; // found, never created: the page opens from a sale screen
    QPointer<NoteController> noteController;
    Observable<std::optional<NoteModel>> selectedNote;
    // The chosen printers as their places in App::printerList, in the order they were chosen: a printer
    // is chosen as that entry of the list, not as any printer with equal fields.
    Observable<std::vector<int>> selectedPrinters;
    Observable<bool> isLoading { true };

    void onInit() override;

    // Pressing the chosen message again keeps it chosen.
    void onNotePressed(const NoteModel &note);
    QColor noteColorSeleted(const NoteModel &note) const;
    // The printer at that place of App::printerList goes out of the choice, or joins it at the end.
    void onPrinterPressed(int printerIndex);
    QColor printerColorSeleted(int printerIndex) const;

    // Checks the choice and sends the request; true only once it reached the watcher folder or the
    // server, so that the page records the message on the bill then and only then.
    QCoro::Task<bool> onAcceptPressed();
    QCoro::Task<void> onCancelPressed();

    // The request as it is sent: {"action":"kitchen_message","data":"<the message object as JSON text>"}.
    Json kitchenMessageRequest() const;

private:
    QCoro::Task<void> start();
    void closePage();

    bool m_isSending = false; // one request at a time
};
