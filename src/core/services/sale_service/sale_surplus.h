#pragma once

#include "core/app/payment_basis.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/setting_models/payment_type_model.h"

#include <QString>

// A bill lowered below what it already holds (a closed receipt opened for editing, a line voided after a payment
// taken elsewhere) closes with the surplus given back: shown to the cashier before it closes, and recorded so that its
// payments less their change come to its total and the drawer's cash is what went in and out of it.
namespace sale_surplus {

// What the bill holds beyond its total at the main currency's precision; 0 when that is nothing.
double of(const SaleModel &bill);

// What of it goes back to the guest, as change or refunded: the rest once the bill's house-account charges are lowered
// by it (a charge was never paid in cash, so none of it is handed back as cash).
double toGiveBack(const SaleModel &bill);

// toGiveBack as the pages tell it: the bill's shown payments (less its house-account charges) less its shown total
// (10.00 held for a total of 3.845 tells 6.15); 0 when there is nothing to give back.
double toldBack(const SaleModel &bill);

// The change a payment gives of a payment's figures, in its currency at its rate, in whole units of that currency
// (payment_basis::Figures::changeAt), less `given` already handed back whole on other payments.
double changeIn(const SalePaymentModel &payment, const payment_basis::Figures &figures, double given = 0.0);

// A type that gives change: an amount over what is left is kept and the rest given back in cash. A credit, a single
// payment or a free-of-charge type never does, whatever it says.
bool givesChange(const PaymentTypeModel &type);
// A payment of such a type; one whose type is not known gives change only when it already records some.
bool givesChange(const SalePaymentModel &payment);

// A surplus goes back in cash when the main currency's cash type gives change; else it is refunded the way it was
// paid.
bool givenBackInCash();

// The surplus recorded as given back, once it has lowered the bill's house-account charges (the latest first); the
// bill's payments from `enteredFrom` on are those entered at this close. What is given back is the surplus as told
// (toldBack). In cash, as the payment page tells it: as change on the first of them that records change (in its
// currency, at its rate), else on one of them in the main currency that gives change, else on `cash` (a payment of the
// main cash type of this close) added to carry it; never on a card, a house account or a payment the bill held before
// (a receipt's carried payment included). Else refunded: the payments lowered, the latest first, each by at most what
// it kept, its fee with it, none given change.
void giveBack(SaleModel &bill, std::size_t enteredFrom, const SalePaymentModel &cash);

// What the cashier is told before the close: "give it back as change", or "refund it" when it goes back so.
QString giveBackText(double surplus);

// A closed receipt opened for editing: each payment taken at a terminal is removed, and what it took (its type,
// currency, amount and change) is carried as a payment of the edit, not saved yet. The bill shows it as already paid
// and closes holding the money the drawer already holds; a lower total gives the rest back. A free-of-charge payment
// took no money and is only removed.
void removeTerminalPayments(SaleModel &bill);

} // namespace sale_surplus
