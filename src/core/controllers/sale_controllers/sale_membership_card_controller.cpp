/*
 * Finds a membership card and carries it onto the open bill. A scanned or typed code goes through
 * onMembershipCardSubmited, which puts the server's card in customerCard, while a card picked from
 * the list is put there directly. onAcceptPressed takes the card that is there, tests its expiry
 * and applies the discount first, then the card's code and holder.
 */
#include "core/controllers/sale_controllers/sale_membership_card_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/controllers/sale_controllers/membership_card_sale.h"
#include "core/controllers/widget_controllers/text_editing_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"

SaleMembershipCardController::SaleMembershipCardController()
    : saleController(membership_card_sale::get()), codeTextController(new TextEditingController(QString(), this))
{
}

SaleMembershipCardController::~SaleMembershipCardController() = default;

void SaleMembershipCardController::onInit()
{
    Controller::onInit();
    // The sale screen's own listener must not take card codes while the dialog is open.
    if (saleController)
        saleController->setScanEnabled(false);
}

void SaleMembershipCardController::onClose()
{
    // The bill may have closed while the dialog was open: only a live sale side is switched back.
    if (saleController && membership_card_sale::get() == saleController)
        saleController->setScanEnabled(true);
    Controller::onClose();
}

bool SaleMembershipCardController::isExpired(const CustomerCardModel &card)
{
    // The comparison is strict: a card whose expiry equals the current moment still passes, and
    // one a moment older does not.
    return card.expiry_date && *card.expiry_date < clock_source::now();
}

bool SaleMembershipCardController::canAccept() const
{
    const auto &card = customerCard();
    return card && card->id && !uuid::isEmpty(*card->id);
}

QCoro::Task<bool> SaleMembershipCardController::onMembershipCardSubmited(QString code)
{
    QPointer<SaleMembershipCardController> self(this);
    // Numbers the lookups so that a slow reply cannot overwrite a newer one. If code A takes
    // number 1 and code B number 2 before A's reply arrives, A finds 1 != 2 and returns false
    // without touching the face or showing an error.
    const quint64 seq = ++m_lookupSeq;
    codeTextController->setText(code);
    CustomerCardModel placeholder;
    placeholder.card_code = code;
    // The placeholder replaces the previous card at once. It has no id, so canAccept is false
    // while the read runs and the earlier card cannot be accepted under the new code. After a
    // failed lookup or an expired card it stays on the face.
    customerCard = placeholder;

    // The code is free text from a scanner or keyboard; encoding keeps a character such as "/" or
    // "?" from changing the path.
    const QString path
        = QStringLiteral("CustomerCard/Get/") + API::encodePathSegment(code) + QStringLiteral("?$expand=customer");
    auto reading = API::GET(App::localApi, path);
    const GETResponse r = co_await reading;
    // A later lookup decides what the face shows.
    if (!self || seq != m_lookupSeq)
        co_return false;
    std::optional<CustomerCardModel> card;
    if (r.isSuccess) {
        try {
            const Json body = json::parse(r.content);
            // A success without a card in it finds nothing.
            if (body.is_object() && !body.empty())
                card = CustomerCardModel::fromJson(body);
        } catch (const JsonError &) {
            card.reset();
        }
    }
    if (!card) {
        App::error(translate(QStringLiteral("not_found")),
            translate(QStringLiteral("code_not_found"), { { QStringLiteral("code"), code } }));
        co_return false;
    }
    if (isExpired(*card)) {
        App::error(translate(QStringLiteral("membership_card")),
            translate(QStringLiteral("card_was_expired"),
                { { QStringLiteral("code"), card->card_code.value_or(QString()) } }));
        co_return false;
    }
    customerCard = *card;
    co_return true;
}

QCoro::Task<void> SaleMembershipCardController::onAcceptPressed()
{
    QPointer<SaleMembershipCardController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // Tested after the wait, because the card on the face may have changed while the snack bar
    // closed.
    if (!self || !canAccept())
        co_return;
    const CustomerCardModel card = *customerCard();
    // A card picked from the list reaches this test without a lookup.
    if (isExpired(card)) {
        App::error(translate(QStringLiteral("membership_card")),
            translate(QStringLiteral("card_was_expired"),
                { { QStringLiteral("code"), card.card_code.value_or(QString()) } }));
        co_return;
    }
    // The sale side is fetched again rather than taken from saleController, which was set at
    // construction and may belong to a bill that has closed since.
    IMembershipCardSale *sale = membership_card_sale::get();
    if (!sale)
        co_return;
    // This test comes before the discount, so a refused holder returns with neither discount nor
    // card put on the bill.
    if (membership_card_sale::refusesHolder(sale->sale(), card))
        co_return;
    // A refused discount leaves the bill without the card's code and holder as well.
    if (!sale->onDiscountConfirm(membership_card_sale::discountOf(card), card.card_name))
        co_return;
    // The discount step wrote its own (empty) code.
    membership_card_sale::stampOnBill(sale->sale(), card);
    // Refreshed last, when both the discount and the card's code and holder are on the bill.
    sale->refreshSale();
}

void SaleMembershipCardController::onTextInput()
{
    QPointer<SaleMembershipCardController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(QStringLiteral("search")),
        [self](const QString &text) {
            if (!self)
                return;
            // The pointer and the text are passed as parameters, not captured: a coroutine keeps
            // its parameters in its own frame, while captures live in the lambda object, which is
            // gone once this callback returns.
            auto lookUp = [](QPointer<SaleMembershipCardController> self, QString text) -> QCoro::Task<void> {
                // `self` needs no new test here: a QCoro task starts running at once, so nothing
                // has been awaited since the test above.
                self->codeTextController->clear();
                auto lookup = self->onMembershipCardSubmited(text);
                const bool found = co_await lookup;
                if (self && found)
                    self->codeTextController->setText(text);
            };
            lookUp(self, text);
        },
        keyboardText());
}

void SaleMembershipCardController::onMembershipCardPressed(const CustomerCardModel &card)
{
    customerCard = card;
    App::onCloseDialog(); // the card list
}

void SaleMembershipCardController::onClosePressed()
{
    isScanEnabled = true;
    App::onCloseDialog(); // the card list
}

void SaleMembershipCardController::onScanModeToggled()
{
    isScanMode = !isScanMode();
    isScanEnabled = isScanMode();
}

void SaleMembershipCardController::onBarcodeScanned(const QString &code)
{
    if (code.isEmpty() || !isScanEnabled() || !App::systemHasFeature(QStringLiteral("MSC")))
        return;
    // Not awaited: the lookup runs on by itself and reports a missing or expired card on its own,
    // so its result is not needed here.
    onMembershipCardSubmited(code);
}
