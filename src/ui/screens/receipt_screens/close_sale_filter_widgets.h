#pragma once

#include "core/models/customer_models/customer_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/widgets/tap_surface.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class CloseSaleController;
class DropdownBase;
class FilterDateBoxWidget;
class QToolButton;
class ReceiptListController;
class TextWidget;

// The customer card of a filter form: the chosen customer's photo, name and phone with a menu
// ("remove", "change_customer"), or the general customer; a tap anywhere runs the tap callback.
class CloseSaleSelectCustomerWidget : public TapSurface
{
    Q_OBJECT
public:
    using Callback = std::function<void()>;
    CloseSaleSelectCustomerWidget(const std::optional<CustomerModel> &customer, Callback onTap, Callback onRemove,
        Callback onChange, QWidget *parent = nullptr);

    bool isChosen() const { return m_chosen; }
    QString nameText() const;
    QToolButton *menuButton() const { return m_menuButton; }
    // The menu entry's value: "0" removes, anything else changes.
    void choose(const QString &value);

private:
    bool m_chosen = false;
    Callback m_onRemove;
    Callback m_onChange;
    TextWidget *m_name = nullptr;
    QToolButton *m_menuButton = nullptr;
};

// The filter form of one receipt tab, in the wide panel or the phone sheet: the title, the date box,
// the shift, table-group, table, sale-type and sort choices, the customer card and "search". It
// redraws whenever a field it reads changes.
class ReceiptFilterForm : public QWidget
{
    Q_OBJECT
public:
    ReceiptFilterForm(int tabIndex, bool isSheet, std::function<void()> onSearch, QWidget *parent = nullptr);

    FilterDateBoxWidget *dateBox() const;
    QString dateText() const;
    // "shift", "tableGroup", "table", "saleType" or "sort".
    DropdownBase *dropdown(const QString &which) const;
    CloseSaleSelectCustomerWidget *customerCard() const;
    QWidget *searchButton() const;
    void rebuild();

private:
    QPointer<CloseSaleController> m_controller;
    int m_tab;
    bool m_isSheet;
    std::function<void()> m_onSearch;
    QPointer<QWidget> m_content;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
    ReceiptListController *tab() const;
};

// The wide filter panels beside the list, one per tab, framed by FilterPanelWidget.
class CloseSaleScreenFilterPanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CloseSaleScreenFilterPanelWidget(QWidget *parent = nullptr);
    ReceiptFilterForm *form() const { return m_form; }

private:
    ReceiptFilterForm *m_form = nullptr;
};

class VoidSaleScreenFilterPanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VoidSaleScreenFilterPanelWidget(QWidget *parent = nullptr);
    ReceiptFilterForm *form() const { return m_form; }

private:
    QPointer<CloseSaleController> m_controller;
    ReceiptFilterForm *m_form = nullptr;
};

// The phone filter sheets, 60 % of the window high; "search" applies and closes the sheet.
class CloseSaleScreenBottomSheetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CloseSaleScreenBottomSheetWidget(QWidget *parent = nullptr);
    ReceiptFilterForm *form() const { return m_form; }

protected:
    explicit CloseSaleScreenBottomSheetWidget(int tabIndex, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    ReceiptFilterForm *m_form = nullptr;
};

class VoidSaleScreenBottomSheetWidget : public CloseSaleScreenBottomSheetWidget
{
    Q_OBJECT
public:
    explicit VoidSaleScreenBottomSheetWidget(QWidget *parent = nullptr);
};
