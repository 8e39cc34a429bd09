#pragma once

// What the payment entry tests share: a signed-in station with a bill open on T3, the entry started over a bill of a
// given total, a press of a payment type with an amount keyed, and the warnings shown.

#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/languages/language.h"
#include "sale_fixture.h"

namespace payment_entry {

using namespace sale_fixture;

// Cash USD (1, allows change), Cash KHR (2, Riel at 4,100, allows change), Card (3, 2.5 % fee, no change),
// Room Charge (4, single payment, rooms), Free of Charge (5), Credit (6).
inline const PaymentTypeModel &type(int id)
{
    for (const PaymentTypeModel &t : App::paymentTypeList) {
        if (t.id == id)
            return t;
    }
    qFatal("no payment type %d", id);
}

inline PaymentTypeModel &typeRef(int id)
{
    return const_cast<PaymentTypeModel &>(type(id));
}

inline CurrencyModel &riel()
{
    for (CurrencyModel &c : App::currencyList) {
        if (c.id == 2)
            return c;
    }
    qFatal("no riel");
}

// The value of an optional field, for comparing; a missing one compares as the type's empty value.
template <class T> T v(const std::optional<T> &o)
{
    return o.value_or(T {});
}

// The base of the payment entry tests: init() and cleanup() of a test class call setUp() and tearDown().
class PaymentEntryTest : public QObject
{
protected:
    std::unique_ptr<SaleStation> station;
    SaleController *sale = nullptr;

    // The payment entry over a bill of this total, as the dialog starts it.
    SalePaymentController *startEntry(double total)
    {
        sale->replaceSale(billOf(sale->sale(), total));
        if (sale->sale().get_total_amount() != total)
            return nullptr;
        return Registry::instance().put<SalePaymentController>();
    }
    // Presses a type with this amount keyed ("typeId:amount").
    void press(SalePaymentController *p, const QString &entry)
    {
        const int id = entry.section(QLatin1Char(':'), 0, 0).toInt();
        p->inputAmount = entry.section(QLatin1Char(':'), 1);
        run(p->onPaymentTypePressed(type(id)));
    }
    int warnings(const QString &messageKey) const
    {
        int n = 0;
        for (const FakeUi::Snack &s : station->fakeUi().snackbars) {
            if (s.kind == SnackbarKind::Warning && s.message == translate(messageKey))
                ++n;
        }
        return n;
    }

    bool setUp()
    {
        Language::setCurrent(QStringLiteral("en"));
        station = std::make_unique<SaleStation>();
        if (!station->startSale())
            return false;
        App::authUserName = QStringLiteral("sokha");
        sale = station->openSale(
            uuid::kEmpty, tableNamed(QStringLiteral("T3")), saleTypeNamed(QStringLiteral("Dine in")));
        return sale != nullptr;
    }
    void tearDown()
    {
        Registry::instance().remove<SalePaymentController>();
        sale = nullptr;
        station.reset();
    }
};

} // namespace payment_entry
