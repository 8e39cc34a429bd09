#pragma once

#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>

class BarcodeListener;
class CouponVoucherController;
class CouponVoucherDeletedController;
class CouponVoucherListController;
class KPIWidget;
class PagedListWidget;
class QHBoxLayout;
class QVBoxLayout;

// What both list tabs show: the totals, the date chip and the list of voucher cards.
class CouponVoucherListBodyWidget : public QWidget
{
    Q_OBJECT
public:
    PagedListWidget *list() const { return m_list; }
    QWidget *dateChip() const { return m_chip; }
    QList<KPIWidget *> tiles() const { return m_tiles; }

protected:
    CouponVoucherListBodyWidget(CouponVoucherListController *controller, bool isDeleted, QWidget *parent);
    void rebuildTiles();
    void rebuildChip();
    void rebuildRows();

private:
    QPointer<CouponVoucherListController> m_controller;
    bool m_deleted;
    QHBoxLayout *m_tileRow = nullptr;
    QVBoxLayout *m_chipBox = nullptr;
    QList<KPIWidget *> m_tiles;
    QPointer<QWidget> m_chip;
    PagedListWidget *m_list = nullptr;
    CoalescedCall m_tilesCall { this, [this] { rebuildTiles(); } };
    CoalescedCall m_chipCall { this, [this] { rebuildChip(); } };
    CoalescedCall m_rowsCall { this, [this] { rebuildRows(); } };
};

// The coupon tab: top-ups of this station with three totals; cards open their voucher or print; a
// scanned code finds its voucher.
class CouponVoucherScreenWidget : public CouponVoucherListBodyWidget
{
    Q_OBJECT
public:
    explicit CouponVoucherScreenWidget(QWidget *parent = nullptr);
    BarcodeListener *barcodeListener() const { return m_listener; }

private:
    BarcodeListener *m_listener = nullptr;
};

// The deleted tab: deleted top-ups with two totals, for reading only.
class CouponVoucherDeletedScreenWidget : public CouponVoucherListBodyWidget
{
    Q_OBJECT
public:
    explicit CouponVoucherDeletedScreenWidget(QWidget *parent = nullptr);
};
