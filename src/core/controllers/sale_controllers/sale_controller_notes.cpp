// The waiter's free texts on the bill: the line note, the seat of the bill or a line, and the
// kitchen messages sent for a saved bill.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/note_controllers/note_controller.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/controllers/widget_controllers/number_input_controller.h"
#include "core/languages/language.h"

#include <cmath>

namespace {
constexpr int lineNoteCategory = 4;
} // namespace

// Opens the note picker with the line's present note as its starting text; the bill changes only
// when the picker calls back. Without a selected line just the bottom sheet closes.
void SaleController::onItemNotePressed()
{
    App::onCloseBottomSheet();
    const SaleProductModel *line = selectedLine();
    if (!line)
        return;
    // The note goes to the line selected now, even if the selection moves while the picker is open.
    const int index = m_selectedIndex;
    // The callback can come after this controller is destroyed; the QPointer is null by then,
    // where a captured this would dangle.
    QPointer<SaleController> self(this);
    note_screen::open(
        lineNoteCategory, line->note.value_or(QString()),
        [self, index](const QString &text) {
            if (!self)
                return;
            auto &lines = self->sale.raw().get_sale_products();
            // Lines can disappear while the picker is open. In that case no note is written, but
            // the picker is still closed below.
            if (index >= 0 && index < int(lines.size())) {
                lines[index].note = text;
                self->refreshSelectedSaleProduct();
                self->sale.refresh();
                self->sendSaleToDisplay();
            }
            // Goes back only if the picker is still the current route, or another screen would be
            // closed in its place.
            if (ui_port::isInstalled() && ui_port::get().currentRoute() == note_screen::route)
                ui_port::get().back();
            Registry::instance().remove<NoteController>();
        },
        line->product_id.value_or(0), false);
}

// One pad for two targets: true sets the seat of the whole bill, false that of the selected line.
// The line case stops without a pad when nothing is selected.
QCoro::Task<void> SaleController::onSeatNumberPressed(bool isSaleSeat)
{
    QPointer<SaleController> self(this);
    App::onCloseBottomSheet();
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // The controller may have been destroyed during the wait, so no member is touched before this
    // check.
    if (!self)
        co_return;
    QString preset;
    if (isSaleSeat) {
        preset = sale().sale_seat.value_or(QStringLiteral("0"));
    } else {
        const SaleProductModel *line = selectedLine();
        if (!line)
            co_return;
        preset = line->seat_number.value_or(QStringLiteral("0"));
    }
    // Read after the wait, together with the preset, so the number goes to the line whose seat the
    // pad showed.
    const int index = m_selectedIndex;
    // The pad closes itself above 0; on 0 it stays open with the seat already set to 1.
    showNumberInputDialog(translate(QStringLiteral("change_seat")), preset, [self, isSaleSeat, index](double value) {
        if (!self || !std::isfinite(value))
            return;
        // Seats are whole numbers from 1 up: 0.4 and -5 become 1, and 2.3 becomes 3. The 'f'
        // format with 0 decimals keeps large numbers free of an exponent.
        const double seat = value < 1 ? 1.0 : std::ceil(value);
        const QString text = QString::number(seat, 'f', 0);
        if (isSaleSeat) {
            self->sale.raw().sale_seat = text;
        } else {
            auto &lines = self->sale.raw().get_sale_products();
            if (index < 0 || index >= int(lines.size()))
                return;
            lines[index].seat_number = text;
            self->refreshSelectedSaleProduct();
        }
        self->sale.refresh();
        self->sendSaleToDisplay();
    });
}

// Both settings have to be exactly "1"; any other text in either hides the seat.
bool SaleController::isSeatNumberVisibled() const
{
    return App::settingValue(5) == QStringLiteral("1") && App::settingValue(99) == QStringLiteral("1");
}

// Concerns the seat of a line, not of the bill: it is locked without a selection, on a time-charge
// line and once the invoice is printed.
bool SaleController::isSeatNumberDisabled() const
{
    const SaleProductModel *line = selectedLine();
    return !line || line->is_time_charge == true || isInvoicePrinted();
}

// Opens the message screen with the text collected so far; an accepted text comes back through
// addKitchenMessage, which adds to the old text and does not replace it.
QCoro::Task<void> SaleController::onKitchenMessagePressed()
{
    QPointer<SaleController> self(this);
    App::onCloseBottomSheet();
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self || !ui_port::isInstalled())
        co_return;
    QVariantMap args;
    args.insert(sale_kitchen_message_screen::argKitchenMessageText, sale().kitchen_message_text.value_or(QString()));
    args.insert(
        sale_kitchen_message_screen::argOnAccept, QVariant::fromValue(UiValueCallback([self](const QVariant &v) {
            if (self)
                self->addKitchenMessage(v.toString());
        })));
    ui_port::get().navigate(sale_kitchen_message_screen::route, args);
}

void SaleController::addKitchenMessage(const QString &message)
{
    // Saved with the bill's next save.
    SaleModel &bill = sale.raw();
    const QString old = bill.kitchen_message_text.value_or(QString());
    // Messages are joined by a comma without a space: "no ice" followed by "hurry" gives "no
    // ice,hurry". The first message stands alone, with no leading comma.
    bill.kitchen_message_text = old.isEmpty() ? message : old + QStringLiteral(",") + message;
    sale.refresh();
}
