#pragma once

// Small helpers the sale controller's concerns share.

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/languages/language.h"
#include "core/models/optional_values.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace sale_support {

// Marks one action as running; a second press while it runs does nothing. The controller may be
// gone when the action ends.
class SingleFlight
{
public:
    SingleFlight(SaleController *controller, bool SaleController::*flag)
        : m_controller(controller), m_flag(flag), m_owns(!(controller->*flag))
    {
        controller->*flag = true;
    }
    ~SingleFlight()
    {
        if (m_owns && m_controller)
            m_controller.data()->*m_flag = false;
    }
    bool owns() const { return m_owns; }
    SingleFlight(const SingleFlight &) = delete;
    SingleFlight &operator=(const SingleFlight &) = delete;

private:
    QPointer<SaleController> m_controller;
    bool SaleController::*m_flag;
    bool m_owns;
};

inline bool hasLines(const SaleModel &bill)
{
    return !bill.sale_products.value_or(std::vector<SaleProductModel> {}).empty();
}

inline bool isSaved(const SaleModel &bill)
{
    return !uuid::isEmpty(bill.id.value_or(QString()));
}

// The order user acts: their name (else the signed-in user's) is written as the acting user's.
inline void setOrderUserActing(bool nameFromOrderRecord = false)
{
    const QString orderUser
        = nameFromOrderRecord ? App::makeOrderUser.username.value_or(QString()) : App::makeOrderUserName;
    App::authUserName = !orderUser.isEmpty() ? orderUser : App::currentUser.username.value_or(QString());
    App::authUser = App::makeOrderUser;
}

// Pops the top screen.
inline void back()
{
    if (ui_port::isInstalled())
        ui_port::get().back();
}

// Every page over the home screen closes.
inline void backToHomeScreen()
{
    if (!ui_port::isInstalled())
        return;
    IUi &ui = ui_port::get();
    while (!ui.currentRoute().isEmpty())
        ui.back();
}

// A quantity at a unit price whose line amount is past the range would be stored as 0, a line given
// away: refused with a warning.
inline bool refusesLineAmount(double quantity, double unitPrice)
{
    if (optional_values::isFiniteAmount(quantity, unitPrice))
        return false;
    App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("number_is_not_valid")));
    return true;
}

// A server setting used as a switch.
inline bool settingIsOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

// Server setting 110 read as a whole number: the product that charges time on check-in tables; nothing
// when the setting is missing or not a number.
inline std::optional<int> timeChargeProductId()
{
    const std::optional<QString> text = App::settingValue(110);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int id = text->trimmed().toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

} // namespace sale_support
