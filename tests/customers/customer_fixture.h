#pragma once

// A signed-in station against the back office, with the customer groups loaded as the home screen
// loads them, and waits on what the back office received.

#include "core/app/locator.h"
#include "core/services/load_data_service/i_load_data_service.h"
#include "home/home_fixture.h"

#include <QCoroTask>

namespace customer_fixture {

using namespace home_fixture;

// Starts the station and loads the customer groups.
inline bool startWithGroups(Station &station, const QString &username = QStringLiteral("admin"))
{
    if (!station.start(username))
        return false;
    if (!QCoro::waitFor(locator().get<ILoadDataService>().getCustomerGroupList()))
        return false;
    station.bo->clear();
    return !App::customerGroupList.empty();
}

// Waits until the back office holds n requests to the path (or "path?query").
inline bool waitForRequests(BackOffice &bo, const QString &pathOrTarget, int n = 1, int ms = 5000)
{
    return QTest::qWaitFor([&] { return bo.requestsTo(pathOrTarget).size() >= n; }, ms);
}

// The decoded targets ("path?query") of the requests to a path, in order.
inline QStringList targets(const BackOffice &bo, const QString &path)
{
    QStringList out;
    for (const auto &r : bo.requestsTo(path))
        out << r.target();
    return out;
}

inline CustomerGroupModel group(int id)
{
    for (const CustomerGroupModel &g : App::customerGroupList) {
        if (g.id == id)
            return g;
    }
    CustomerGroupModel g;
    g.id = id;
    g.customer_group_name_en = QStringLiteral("Group %1").arg(id);
    g.customer_group_name_kh = QStringLiteral("ក្រុម %1").arg(id);
    return g;
}

} // namespace customer_fixture
