/*
 * Shows a voucher list with its totals and date filter, for both the live and the deleted tab. The
 * base widget lays out three zones and rebuilds each on its own when the controller values behind
 * it change, so a new total does not touch the rows. Those changes go through the CoalescedCall
 * members, while the constructor runs the first builds directly. The subclasses choose the
 * controller and the deleted flag, and the live one also listens for scanned codes.
 */
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_screen_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_deleted_controller.h"
#include "core/languages/language.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_card_widget.h"
#include "ui/widgets/barcode_listener.h"
#include "ui/widgets/kpi_widget.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/text_input/filter_chip_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Turns a hex colour and an opacity from 0 to 1 into a translucent colour: 0.7 gives an alpha of
// about 179 out of 255.
QColor withOpacity(const char *hex, double opacity)
{
    QColor c(QString::fromLatin1(hex));
    c.setAlphaF(float(opacity));
    return c;
}
} // namespace

CouponVoucherListBodyWidget::CouponVoucherListBodyWidget(
    CouponVoucherListController *controller, bool isDeleted, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_deleted(isDeleted)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    m_tileRow = new QHBoxLayout;
    m_tileRow->setSpacing(8);
    col->addLayout(m_tileRow);
    m_chipBox = new QVBoxLayout;
    m_chipBox->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_chipBox);
    m_list = new PagedListWidget(this);
    m_list->setObjectName(QStringLiteral("couponVoucherList"));
    m_list->setSpacing(6);
    col->addWidget(m_list, 1);
    // Without a controller the layout and an empty list are still there, but nothing is wired or
    // filled. The code after this point dereferences the controller freely.
    if (!controller)
        return;
    m_list->setRefreshController(controller->refreshController);
    // The list's refresh and load handlers check a guarded pointer, because the controller may be
    // destroyed while the list is still on screen.
    QPointer<CouponVoucherListController> c(controller);
    m_list->setOnRefresh([c] {
        if (c)
            c->couponVoucherOnRefresh();
    });
    m_list->setOnLoadMore([c] {
        if (c)
            c->couponVoucherOnLoadMore();
    });
    for (ObservableBase *o :
        std::initializer_list<ObservableBase *> { &controller->totalRevenue, &controller->totalCoupon })
        connect(o, &ObservableBase::changed, this, [this] { m_tilesCall.request(); });
    // The deleted count belongs to CouponVoucherController, so the cast decides whether there is a
    // third total to follow. rebuildTiles() makes the same test before adding its tile.
    if (auto *coupon = qobject_cast<CouponVoucherController *>(controller))
        connect(&coupon->totalDeletedCoupon, &ObservableBase::changed, this, [this] { m_tilesCall.request(); });
    for (ObservableBase *o : std::initializer_list<ObservableBase *> { &controller->fromDate, &controller->toDate })
        connect(o, &ObservableBase::changed, this, [this] { m_chipCall.request(); });
    connect(&controller->transactions, &ObservableBase::changed, this, [this] { m_rowsCall.request(); });
    rebuildTiles();
    rebuildChip();
    rebuildRows();
}

// Throws away the old tiles and builds new ones from the current totals. The old ones go even when
// the controller is gone, so no stale figures stay on screen.
void CouponVoucherListBodyWidget::rebuildTiles()
{
    qDeleteAll(m_tiles);
    // The pointers dangle once the tiles are deleted, so the list is emptied before anything can
    // read it.
    m_tiles.clear();
    if (!m_controller)
        return;
    auto add = [this](const QString &key, const QString &value, const QColor &color) {
        KPIWidget::Params p;
        p.title = translate(key);
        p.value = value;
        p.color = color;
        p.height = 80;
        auto *tile = new KPIWidget(p, this);
        tile->setObjectName(QStringLiteral("kpi_") + key);
        m_tileRow->addWidget(tile, 1);
        m_tiles << tile;
    };
    add(QStringLiteral("total_amount"), App::mainCurrencyFormat(m_controller->totalRevenue()),
        withOpacity("#007e34", 0.7));
    add(QStringLiteral("coupon"), App::numberFormat(m_controller->totalCoupon()), withOpacity("#ff8800", 0.9));
    if (auto *coupon = qobject_cast<CouponVoucherController *>(m_controller.data())) {
        add(QStringLiteral("coupon_deleted"), App::numberFormat(coupon->totalDeletedCoupon()),
            withOpacity("#cc0001", 0.7));
    }
}

// The old chip is deleted at once and not with deleteLater(), so this must not be called straight
// from the chip's own remove handler, which would destroy the chip while its code is running. Date
// changes are routed through m_chipCall.
void CouponVoucherListBodyWidget::rebuildChip()
{
    if (m_chip)
        delete m_chip.data();
    if (!m_controller)
        return;
    QPointer<CouponVoucherListController> c = m_controller;
    // Stays empty when the filter may not be deleted; the chip is then built with no remove
    // action.
    std::function<void()> onRemove;
    if (m_controller->canDeleteDateFilter()) {
        onRemove = [c] {
            if (c)
                c->onDeleteDateFilter();
        };
    }
    // The holder wraps the chip and a stretch that keeps it to the left, so deleting this one
    // widget removes the lot.
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *chip
        = new FilterChipWidget(translate(QStringLiteral("date")), m_controller->dateChipText(), onRemove, holder);
    chip->setObjectName(QStringLiteral("dateChip"));
    row->addWidget(chip);
    row->addStretch(1);
    m_chip = holder;
    m_chipBox->addWidget(holder);
}

// Unlike the tiles and the chip, the rows stay as they are when the controller is gone.
void CouponVoucherListBodyWidget::rebuildRows()
{
    if (!m_controller)
        return;
    const std::vector<CouponVoucherTransactionModel> rows = m_controller->transactions();
    // Both handlers stay empty on the deleted tab, so its cards get nothing to call.
    CouponVoucherCardWidget::Handler onTap;
    CouponVoucherCardWidget::Handler onPrint;
    if (!m_deleted) {
        QPointer<CouponVoucherController> c = qobject_cast<CouponVoucherController *>(m_controller.data());
        onTap = [c](const CouponVoucherTransactionModel &t) {
            if (c)
                c->onTransactionPressed(t);
        };
        onPrint = [c](const CouponVoucherTransactionModel &t) {
            if (c)
                c->onPrintPressed(t);
        };
    }
    const bool deleted = m_deleted;
    // The builder captures by reference, and rows and the handlers live only until this method
    // returns, so the list must have made its cards by then.
    m_list->setItems(
        int(rows.size()), [&](int i) { return new CouponVoucherCardWidget(rows[size_t(i)], onTap, onPrint, deleted); });
}

// The base initializer puts the controller into the registry first; the lookup in the body depends
// on that order.
CouponVoucherScreenWidget::CouponVoucherScreenWidget(QWidget *parent)
    : CouponVoucherListBodyWidget(Registry::instance().put<CouponVoucherController>(), false, parent)
{
    setObjectName(QStringLiteral("couponVoucherScreenWidget"));
    QPointer<CouponVoucherController> c = Registry::instance().find<CouponVoucherController>();
    m_listener = new BarcodeListener(
        [c](const QString &code) {
            if (c && !code.isEmpty())
                c->onBarcodeScanned(code);
        },
        this);
}

// This tab looks its controller up and does not put one in, so the controller has to be registered
// before the tab is built.
CouponVoucherDeletedScreenWidget::CouponVoucherDeletedScreenWidget(QWidget *parent)
    : CouponVoucherListBodyWidget(Registry::instance().find<CouponVoucherDeletedController>(), true, parent)
{
    setObjectName(QStringLiteral("couponVoucherDeletedScreenWidget"));
}
