#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/models/sale_models/sale_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <vector>

class HomeController;
class TablePlanController;

namespace pending_order_routes {
// The list of the drawer's open bills.
inline const QString screen = QStringLiteral("PendingOrderScreen");
// The phone page of a saved bill's order lines; the large layout and new bills open "SaleScreen".
inline const QString &saleOrderItem = sale_routes::saleOrderItemScreen;
// Opens the list for a page that reads its own figures again when it is back in view: completes once the list has
// been left.
QCoro::Task<void> openUntilLeft();
} // namespace pending_order_routes

// The open bills of this station's cash drawer (not closed, not deleted), read at the start and then
// once a second while a page listens, and the way from one of them into the sale screen. The closing
// pages count its list as the orders still pending.
class PendingOrderController : public Controller
{
    Q_OBJECT
public:
    PendingOrderController();

    QPointer<TablePlanController> tablePlanController;
    QPointer<HomeController> homeController;
    Observable<std::vector<SaleModel>> saleList;

    void onInit() override;
    void onClose() override;
    // Reads the open bills; a failed read changes nothing and shows nothing.
    QCoro::Task<void> onInitState();

    // Subscribes to the once-a-second read: each pass reads, then ends with streamSaleListEvent.
    // cancelStreamSaleList unsubscribes; the loop ends within a pass once nobody listens.
    void streamSaleList();
    void cancelStreamSaleList();
    bool isStreamRunning() const { return m_streamRunning; }

    // Opens the bill in the sale screen, with its table, sale type and guest count; refused while no
    // cashier shift is open.
    void onPendingOrderPressed(bool isPhoneScreen, const SaleModel &sale);

Q_SIGNALS:
    void streamSaleListEvent(const std::vector<SaleModel> &sales);

private:
    QCoro::Task<void> runStreamSaleList();

    int m_streamListeners = 0;
    bool m_streamRunning = false;
    bool m_closed = false;
};
