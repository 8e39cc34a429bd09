#pragma once

#include "core/app/observable.h"
#include "core/models/date_time.h"
#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class FilterDateBoxWidget;
class ButtonWidget;

// The date filter form of a coupon voucher list, in the framed filter panel: a title, the date box of the
// picked range (a tap opens the picker) and the search button that applies it.
class CouponVoucherFilterWidget : public QWidget
{
    Q_OBJECT
public:
    CouponVoucherFilterWidget(std::function<void()> onDatePressed, Observable<std::vector<DateTime>> *dates,
        std::function<void()> onSearchPressed, QWidget *parent = nullptr);
    FilterDateBoxWidget *dateBox() const { return m_dateBox; }
    ButtonWidget *searchButton() const { return m_search; }

private:
    void rebuild();

    std::function<void()> m_onDatePressed;
    QPointer<Observable<std::vector<DateTime>>> m_dates;
    FilterDateBoxWidget *m_dateBox = nullptr;
    ButtonWidget *m_search = nullptr;
    CoalescedCall m_call { this, [this] { rebuild(); } };
};

// The coupon tab's filter column.
class CouponVoucherFilterPanelWidget : public CouponVoucherFilterWidget
{
    Q_OBJECT
public:
    explicit CouponVoucherFilterPanelWidget(QWidget *parent = nullptr);
};

// The deleted tab's filter column.
class CouponVoucherDeletedFilterWidget : public CouponVoucherFilterWidget
{
    Q_OBJECT
public:
    explicit CouponVoucherDeletedFilterWidget(QWidget *parent = nullptr);
};
