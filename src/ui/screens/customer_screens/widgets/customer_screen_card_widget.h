#pragma once

#include "core/models/customer_models/customer_model.h"
#include "ui/widgets/tap_surface.h"

#include <functional>

class TextWidget;

// One row of the customer list: photo, code and name, group, phone, and the synced and active marks
// (labels in the large layout, small round marks on a phone). The layout follows the screen that asked
// last (MyResponsiveScreen).
class CustomerCardWidget : public TapSurface
{
    Q_OBJECT
public:
    CustomerCardWidget(
        const CustomerModel &customer, std::function<void(const CustomerModel &)> onTap, QWidget *parent = nullptr);

    const CustomerModel &customer() const { return m_customer; }
    bool isLargeLayout() const { return m_large; }
    // The first line: code, " - " and the display name.
    QString titleText() const;
    // The texts of the two marks ("synced"/"not_synced", "active"/"inactive"), translated.
    QString syncedText() const;
    QString activeText() const;

    static QString titleText(const CustomerModel &customer);

private:
    CustomerModel m_customer;
    bool m_large = true;
};
