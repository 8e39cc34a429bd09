#pragma once

#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>

class CustomerController;
class ListTileWidget;

// The group choices of the customer list, one row per group; a tap filters by that group (and, inside
// the bottom sheet, closes it).
class SelectCustomerGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SelectCustomerGroupWidget(bool back = false, QWidget *parent = nullptr);

    QList<ListTileWidget *> rows() const;
    void rebuild();

private:
    QPointer<CustomerController> m_controller;
    bool m_back;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};

// The large layout's filter column beside the list.
class CustomerFilterPanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerFilterPanelWidget(QWidget *parent = nullptr);
    SelectCustomerGroupWidget *groups() const { return m_groups; }

private:
    SelectCustomerGroupWidget *m_groups = nullptr;
};

// The phone layout's filter, shown as a bottom sheet.
class CustomerBottomSheetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerBottomSheetWidget(QWidget *parent = nullptr);
    SelectCustomerGroupWidget *groups() const { return m_groups; }

private:
    SelectCustomerGroupWidget *m_groups = nullptr;
};
