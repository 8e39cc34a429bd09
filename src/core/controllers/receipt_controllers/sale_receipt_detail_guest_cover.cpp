// The sale receipt detail's guest count: the keypad dialog and the server's update.

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/writes/record_write.h"

#include <QPointer>

namespace {

const QString kGuestCoverKind = QStringLiteral("guest_cover");

// The check of a count whose outcome is not known: the bill read again holds it.
QCoro::Task<server_read::Answer<SaleModel>> holdsGuestCover(unsettled::Post post)
{
    const Json id = post.context.value("sale_id", Json());
    const Json count = post.context.value("guest_cover", Json());
    const QString saleId = id.is_string() ? json::str(id.get<std::string>()) : QString();
    if (!API::isSafeId(saleId) || !count.is_number_integer())
        co_return server_read::Answer<SaleModel>::notThere();
    auto reading = server_read::recordAt<SaleModel>(QStringLiteral("Sale(") + saleId + u')');
    server_read::Answer<SaleModel> bill = co_await reading;
    if (bill.found && bill.found->guest_cover.value_or(0) != count.get<int>())
        co_return server_read::Answer<SaleModel>::notThere();
    co_return bill;
}

} // namespace

void SaleReceiptDetailController::onGuestCoverPressed()
{
    m_guestCoverSaleId = sale().id.value_or(QString());
    m_guestCoverKeypad.start(QString::number(sale().guest_cover.value_or(0)));
    guestCoverText = m_guestCoverKeypad.text();
    if (!ui_port::isInstalled())
        return;
    QPointer<SaleReceiptDetailController> self(this);
    using namespace guest_cover_dialog;
    QVariantMap args;
    args.insert(argTitle, translate(QStringLiteral("guest_cover")));
    args.insert(argText, guestCoverText());
    args.insert(argTextSource,
        QVariant::fromValue(std::function<QString()>([self] { return self ? self->guestCoverText() : QString(); })));
    args.insert(argChanged, QVariant::fromValue(static_cast<QObject *>(&guestCoverText)));
    args.insert(argOnKey, QVariant::fromValue(UiValueCallback([self](const QVariant &digit) {
        if (self)
            self->onGuestCoverKeyPressed(digit.toString());
    })));
    args.insert(argOnClear, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onGuestCoverClearPressed();
    })));
    args.insert(argOnAccept, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onGuestCoverAcceptPressed();
    })));
    args.insert(argOnCancel, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onGuestCoverCancelPressed();
    })));
    ui_port::get().showDialog(name, args);
}

void SaleReceiptDetailController::onGuestCoverKeyPressed(const QString &digit)
{
    // A lone "0" is replaced like the first key, so no count starts with a zero.
    if (m_guestCoverKeypad.text() == QStringLiteral("0"))
        m_guestCoverKeypad.start(m_guestCoverKeypad.text());
    m_guestCoverKeypad.key(digit);
    guestCoverText = m_guestCoverKeypad.text();
}

void SaleReceiptDetailController::onGuestCoverClearPressed()
{
    m_guestCoverKeypad.clear();
    guestCoverText = m_guestCoverKeypad.text();
}

void SaleReceiptDetailController::onGuestCoverCancelPressed()
{
    App::onCloseDialog();
}

QCoro::Task<void> SaleReceiptDetailController::onGuestCoverAcceptPressed()
{
    QPointer<SaleReceiptDetailController> self(this);
    App::onCloseDialog();
    // One count at a time: a press while one is posted or checked posts nothing.
    if (m_guestCoverPosting)
        co_return;
    const int count = GuestCoverKeypad::parse(m_guestCoverKeypad.text());
    const QString saleId = m_guestCoverSaleId;
    if (count == sale().guest_cover.value_or(0))
        co_return;
    // The id goes into the path: anything but a UUID is not sent.
    if (!API::isSafeId(saleId))
        co_return;
    isLoading = true;
    m_guestCoverPosting = true;
    const QString title = translate(QStringLiteral("guest_cover"));
    // A count of this bill kept with its outcome unknown is read back before another is posted.
    auto w = record_write::Write<SaleModel>::of(title, kGuestCoverKind, saleId.toLower(),
        QStringLiteral("Sale/UpdateGuestCover/") + API::encodePathSegment(saleId) + QLatin1Char('/')
            + QString::number(count));
    w.context["sale_id"] = json::write(saleId);
    w.context["guest_cover"] = count;
    w.label = QStringLiteral("guest_cover");
    w.amount = QStringLiteral("#") + QString::number(count) + QStringLiteral(", ") + sale().order_number();
    w.check = holdsGuestCover;
    w.answer = record_write::answersTrue(sale());
    auto writing = record_write::write(std::move(w), this);
    const writes::Outcome<SaleModel> written = co_await writing;
    if (!self)
        co_return;
    isLoading = false;
    m_guestCoverPosting = false;
    if (!written.wentThrough()) {
        if (written.kind == writes::Ended::Refused && !written.told)
            App::error(title, translate(written.message));
        co_return;
    }
    // The sale on screen may have been reloaded meanwhile; only the same sale takes the count. A count kept earlier
    // that went through is the one the bill holds.
    if (sale().id != saleId)
        co_return;
    const int held = written.kind == writes::Ended::Earlier ? written.sale.guest_cover.value_or(count) : count;
    SaleModel s = sale();
    s.guest_cover = held;
    const QString user = App::orSignedIn(App::makeOrderUserName);
    QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was change guest cover to #")
        + QString::number(held) + QStringLiteral(" on Bill# ") + s.document_number.value_or(QString())
        + QLatin1Char('(') + s.sale_number.value_or(QString()) + QLatin1Char(')');
    if (!s.table_name.value_or(QString()).isEmpty())
        sentence += QStringLiteral(", Table #") + *s.table_name;
    App::SaveHistoryOptions o;
    o.documentNumber = s.order_number();
    o.customerId = s.customer_id;
    o.saleId = s.id;
    o.tableName = s.table_name;
    o.amount = s.get_total_amount();
    o.url = QStringLiteral("sale/") + saleId;
    o.cashierShiftId = App::currentCashierShift.id;
    o.shiftName = App::currentCashierShift.shift_name;
    o.workingDayId = App::currentWorkingDay.id;
    o.currencyFormat = App::getMainCurrencyFormat();
    App::saveHistory(user, sentence, QStringLiteral("Change Guest Cover"), s.working_date, std::move(o));
    sale = s;
}
