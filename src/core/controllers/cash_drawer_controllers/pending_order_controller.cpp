/*
 * Reads the unclosed, undeleted sales of the station's cash drawer into saleList and hands a
 * chosen one to the sale screen. A single read is onInitState; the streaming loop repeats it,
 * sleeping a second between passes, while the listener count is above zero. Subscribing and
 * cancelling only move that count, so one loop serves all listeners. The member coroutines hold a
 * QPointer to the controller and stop after a suspension that outlived it.
 */
#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"

#include <chrono>

QCoro::Task<void> pending_order_routes::openUntilLeft()
{
    if (!ui_port::isInstalled())
        co_return;
    auto shown = ui_port::get().navigate(pending_order_routes::screen, {});
    co_await shown;
}

PendingOrderController::PendingOrderController()
{
    tablePlanController = Registry::instance().hold<TablePlanController>(this);
    homeController = Registry::instance().put<HomeController>();
}

void PendingOrderController::onInit()
{
    Controller::onInit();
    onInitState();
}

void PendingOrderController::onClose()
{
    // Set for good, so a late streamSaleList cannot start a loop again; the zeroed count ends a
    // loop already running at its next check.
    m_closed = true;
    m_streamListeners = 0;
    Controller::onClose();
}

QCoro::Task<void> PendingOrderController::onInitState()
{
    QPointer<PendingOrderController> self(this);
    // The drawer's id goes into the filter unquoted: anything but a UUID or a number is not read.
    const QString drawerId = App::currentStation.cash_drawer_id.value_or(QString());
    if (!API::isSafeId(drawerId))
        co_return;
    auto read = API::ODATA_GET(App::localApi,
        QStringLiteral("Sale?$filter=cash_drawer_id eq ") + drawerId
            + QStringLiteral(" and is_closed eq false and is_deleted eq false"));
    const ODATAGETResponse r = co_await read;
    // A failed read returns before saleList is touched, so the previous bills stay listed.
    if (!self || !r.isSuccess || !r.value)
        co_return;
    try {
        saleList = json::toList<SaleModel>(*r.value, "value");
    } catch (const JsonError &) {
        // An unreadable list counts as a failed read: the bills shown stay.
    }
}

void PendingOrderController::streamSaleList()
{
    if (m_closed)
        return;
    ++m_streamListeners;
    // A loop that has not yet noticed a cancel is reused: cancelling and subscribing again during
    // the sleep takes the count 1, 0, 1 with m_streamRunning still true, and no second loop
    // starts.
    if (!m_streamRunning)
        runStreamSaleList();
}

void PendingOrderController::cancelStreamSaleList()
{
    // A surplus cancel, or one arriving after onClose has zeroed the count, must not push it below
    // zero, or the next subscriber would not be counted as listening.
    if (m_streamListeners > 0)
        --m_streamListeners;
}

QCoro::Task<void> PendingOrderController::runStreamSaleList()
{
    QPointer<PendingOrderController> self(this);
    m_streamRunning = true;
    for (;;) {
        auto pass = onInitState();
        co_await pass;
        if (!self)
            co_return;
        if (m_streamListeners == 0) {
            m_streamRunning = false;
            co_return;
        }
        // Sent after a failed read too, then with the list as it was.
        Q_EMIT streamSaleListEvent(saleList());
        // A slot connected to the signal may have destroyed the controller, so it is checked again
        // before any member is used.
        if (!self)
            co_return;
        auto wait = clock_source::current().sleep(std::chrono::seconds(1));
        co_await wait;
        if (!self)
            co_return;
        if (m_streamListeners == 0) {
            m_streamRunning = false;
            co_return;
        }
    }
}

void PendingOrderController::onPendingOrderPressed(bool isPhoneScreen, const SaleModel &sale)
{
    if (!homeController || homeController->isCashierShiftOpened() != true) {
        App::warning(translate(QStringLiteral("pos")),
            translate(QStringLiteral("there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue")));
        return;
    }
    const TableModel table = tablePlanController ? tablePlanController->getTable(sale.table_id) : TableModel {};
    const SaleTypeModel saleType = App::getSaleType(sale.sale_type.value_or(QString()));
    // A sale without an id gets the empty UUID, which below leads to the sale screen even on a
    // phone.
    const QString id = sale.id.value_or(uuid::kEmpty);

    QVariantMap args;
    args.insert(QStringLiteral("saleId"), id);
    args.insert(QStringLiteral("table"), json::dump(table.toJson()));
    args.insert(QStringLiteral("saleType"), json::dump(saleType.toJson()));
    args.insert(QStringLiteral("guestCover"), QString::number(sale.guest_cover.value_or(0)));
    const QString route = isPhoneScreen && !uuid::isEmpty(id) ? pending_order_routes::saleOrderItem : home_routes::sale;
    if (ui_port::isInstalled())
        ui_port::get().navigate(route, args);
}
