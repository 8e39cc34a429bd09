#pragma once

// The fixture's open bill moved to the check-in table "VIP 1", checked in at 08:00 with the time-charge
// lines a test gives, on screen at 10:00. The elapsed-time loop is not started: tests run its passes.

#include "guarded_fixture.h"

namespace check_in_fixture {

using namespace guarded_fixture;

constexpr int kTimeChargeProduct = 501;
constexpr int kDay = 5001; // "Day Rate", hours 8 to 17
constexpr int kNight = 5002; // "Night Rate", hours 18 to 7

inline const QString kDayLineId = QStringLiteral("7c000001-0001-4000-8000-000000000001");
inline const QString kFreeLineId = QStringLiteral("7c000001-0002-4000-8000-000000000002");
inline const QString kNightLineId = QStringLiteral("7c000001-0003-4000-8000-000000000003");

// A submitted time-charge line of the portion; an empty id makes it a line never saved.
inline SaleProductModel timeLine(int portion, const QString &id, double quantity, bool isFree = false)
{
    SaleProductModel l = id.isEmpty() ? sale_fixture::line(kTimeChargeProduct, 2, quantity)
                                      : savedLine(kTimeChargeProduct, 2, id, quantity);
    for (const ProductPortionModel &p : product(kTimeChargeProduct).product_portions.value()) {
        if (p.id == portion) {
            l.portion_id = p.id;
            l.portion_name = p.portion_name;
            l.multiplier = p.multiplier;
        }
    }
    l.is_free = isFree;
    l.is_time_charge = true;
    return l;
}

inline SaleProductModel *lineWithId(SaleController *c, const QString &id)
{
    for (SaleProductModel &l : c->sale.raw().get_sale_products()) {
        if (l.id == id)
            return &l;
    }
    qFatal("no line %s", qPrintable(id));
}

struct CheckInStation
{
    std::unique_ptr<SaleStation> station;
    SaleController *c = nullptr;

    bool open(const std::vector<SaleProductModel> &lines)
    {
        station = std::make_unique<SaleStation>();
        if (!station->startSale(QStringLiteral("admin")))
            return false;
        App::discountPromotionList.clear();
        for (Json &row : station->bo->collection(QStringLiteral("Sale"))) {
            if (str(row.value("id", Json())) != kOpenBill)
                continue;
            row["table_id"] = 10;
            row["table_name"] = "VIP 1";
            row["check_in_date"] = DateTime::local(2024, 6, 1, 8, 0).toIso8601Utf8();
            row["check_in_by"] = "admin";
            row["sale_products"] = Json::array();
            for (const SaleProductModel &l : lines)
                row["sale_products"].push_back(l.toJson());
        }
        // Without the feature at the start the loop stays off; the actions see a check-in table.
        setFeature(QStringLiteral("CHIO"), false);
        c = station->openSale(kOpenBill, tableNamed(QStringLiteral("VIP 1")), saleTypeNamed(QStringLiteral("Dine in")));
        setFeature(QStringLiteral("CHIO"), true);
        FakeUi &ui = station->fakeUi();
        ui.snackbars.clear();
        ui.confirms.clear();
        ui.opened.clear();
        ui.finishSnackbars();
        return c != nullptr && c->getIsCheckInTable() && c->isSaleSaved()
            && c->sale().get_sale_products().size() == lines.size();
    }
    void close()
    {
        c = nullptr;
        station.reset();
    }
    FakeUi &ui() { return station->fakeUi(); }
    FakeClock &clock() { return station->clock; }
    bool settle() { return station->settle(); }
};

} // namespace check_in_fixture
