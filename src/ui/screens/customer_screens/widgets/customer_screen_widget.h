#pragma once

#include "core/models/customer_models/customer_model.h"
#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class CustomerController;
class CustomerCardWidget;
class FilterChipWidget;
class PagedListWidget;
class RefreshController;

// The customer list body: the active filters as chips, then the rows in a pull-to-refresh list that
// loads more at its end, or the empty notice. The list screen gives a tap callback (open the detail
// page), the sale picker a select callback; a row's tap calls the select callback, then the tap one.
class CustomerScreenWidget : public QWidget
{
    Q_OBJECT
public:
    using CustomerHandler = std::function<void(const CustomerModel &)>;

    CustomerScreenWidget(RefreshController *refreshController, CustomerHandler onSelect = {},
        CustomerHandler onTap = {}, QWidget *parent = nullptr);

    CustomerController *controller() const { return m_controller; }
    PagedListWidget *list() const { return m_list; }
    QList<CustomerCardWidget *> rows() const;
    QList<FilterChipWidget *> chips() const;
    // Redraws now instead of on the next turn of the event loop (tests).
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildChips();
    void rebuildRows();

    QPointer<CustomerController> m_controller;
    CustomerHandler m_onSelect;
    CustomerHandler m_onTap;
    PagedListWidget *m_list = nullptr;
    QWidget *m_chips = nullptr;
    int m_layoutClass = -1;
    CoalescedCall m_rowsCall { this, [this] { rebuildRows(); } };
    CoalescedCall m_chipsCall { this, [this] { rebuildChips(); } };
};
