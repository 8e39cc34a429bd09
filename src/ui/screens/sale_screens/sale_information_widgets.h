#pragma once

#include "core/models/customer_models/customer_model.h"
#include "core/models/date_time.h"
#include "core/models/sale_models/sale_model.h"

#include <QWidget>
#include <functional>
#include <optional>

class QMenu;
class TapSurface;
class TextWidget;

// The bill's heading on the bill side: the guest count and order-summary links, the customer card with its
// menu, and the bill note. It draws what it is given and calls the given actions.
class SaleInformationWidged : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        std::optional<CustomerModel> customer;
        QString saleNote;
        QString guestCover;
        std::optional<QString> discountCode;
        bool isPrinted = false;
        std::function<void()> onSearchCustomer;
        std::function<void()> onRemoveCustomer; // absent: no remove entry
        std::function<void()> onViewCustomer;
        std::function<void()> onRemoveNote;
        std::function<void()> onGuestCover;
        std::function<void()> onOrderSummary;
    };
    explicit SaleInformationWidged(const Params &params, QWidget *parent = nullptr);

    TapSurface *guestCoverLink() const { return m_guest; }
    TapSurface *orderSummaryLink() const { return m_summary; }
    TapSurface *customerCard() const { return m_card; }
    TapSurface *customerMenuButton() const { return m_menuButton; }
    TapSurface *removeNoteButton() const { return m_removeNote; }
    // The customer's texts as shown (name, phone, card pill; or "general customer").
    QStringList customerTexts() const;
    QString noteText() const;
    // Opens the customer menu as its button does ("remove" and "change_customer").
    QMenu *openCustomerMenu();

private:
    Params m_params;
    TapSurface *m_guest = nullptr;
    TapSurface *m_summary = nullptr;
    TapSurface *m_card = nullptr;
    TapSurface *m_menuButton = nullptr;
    TapSurface *m_removeNote = nullptr;
    QList<QWidget *> m_customerTexts;
    TextWidget *m_note = nullptr;
};

// The elapsed time of a bill on a check-in table, with pause and resume for a user who may check out, and
// the check-in and check-out moments while the time is stopped.
class SaleDurationWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString duration;
        bool hasCheckOutDate = false;
        bool isCheckedOut = false;
        std::function<void()> onPause;
        DateTime checkIn;
        DateTime checkOut;
    };
    explicit SaleDurationWidget(const Params &params, QWidget *parent = nullptr);
    QString durationText() const;
    TapSurface *pauseButton() const { return m_pause; }
    // The icon of the pause button ("pause_sharp" or "play_arrow"); empty without the button.
    QString pauseIcon() const { return m_pauseIcon; }
    // The check-in to check-out line; empty when not shown.
    QString spanText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextWidget *m_duration = nullptr;
    TextWidget *m_span = nullptr;
    TapSurface *m_pause = nullptr;
    QString m_pauseIcon;
};

// One row of the totals: label left, value right, at the given size and weight, 5 above.
class SaleSummaryItemWidget : public QWidget
{
    Q_OBJECT
public:
    SaleSummaryItemWidget(const QString &label, const QString &value, bool visible, double fontSize, int fontWeight,
        QWidget *parent = nullptr);
    QString label() const;
    QString value() const;

private:
    TextWidget *m_label = nullptr;
    TextWidget *m_value = nullptr;
};

// The bill's totals: sub-total, item and bill discounts, their sum, the three taxes, the coupon voucher and
// the grand total, each only when it has something to say; nothing for a bill without lines. Drawing it
// stores the bill's total discount in the bill it was given.
class SaleSummaryDataWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        const SaleModel *sale = nullptr;
        bool showGrandTotal = true;
        bool canApplyCoupon = false;
        std::function<void()> onRemoveCoupon;
        std::function<void()> onApplyCoupon;
    };
    explicit SaleSummaryDataWidget(const Params &params, QWidget *parent = nullptr);

    // The visible rows as "label|value" (the coupon row's pill text as its label).
    QStringList rows() const;
    TapSurface *applyCouponButton() const { return m_apply; }
    TapSurface *removeCouponButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_empty = true;
    QList<SaleSummaryItemWidget *> m_rows;
    QStringList m_rowTexts;
    QWidget *m_coupon = nullptr;
    TextWidget *m_couponLabel = nullptr;
    TextWidget *m_couponValue = nullptr;
    TapSurface *m_apply = nullptr;
    TapSurface *m_remove = nullptr;
};
