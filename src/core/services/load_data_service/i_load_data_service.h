#pragma once

#include <QCoroTask>

// Fills the reference lists of App from the site's server. Holds no state: every result lands in App.
class ILoadDataService
{
public:
    virtual ~ILoadDataService() = default;

    // Every reference list, then the menus and products. True when everything loaded; false leaves the
    // station in the configuration error (the failure has been shown where the rules say so).
    virtual QCoro::Task<bool> onLoadAllData(bool isFirstSetup = false) = 0;
    // Menus, shortcut menus, product placements and products; on failure App is unchanged.
    virtual QCoro::Task<bool> onLoadMenuProduct() = 0;
    // The station's six tax rates from the "tax_config" row. False (rates unchanged) when the row is
    // missing or unreadable.
    virtual QCoro::Task<bool> onLoadTaxConfiguration() = 0;
    virtual QCoro::Task<bool> getCustomerGroupList() = 0;
    virtual QCoro::Task<bool> getShiftList() = 0;
};
