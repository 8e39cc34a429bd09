#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QtGlobal>

// What the sale screens send the customer displays: the bill once per change of it and per count of displays,
// or the summary of a payment just saved.
class SaleDisplayFeed
{
public:
    // The bill on screen changed.
    void billChanged() { ++m_version; }
    // Sends `bill` unless the displays were sent this very bill last; a payment's summary gives way first.
    void sendBill(const SaleModel &bill);
    // Switches the displays to the payment screen with what `paid` came to. `stays`: it stays up until the next
    // bill is sent (counter mode, where the screen does not close).
    void showPayment(const SaleModel &paid, bool stays);
    bool showsPayment() const { return m_showsPayment; }

private:
    quint64 m_version = 0;
    quint64 m_shownVersion = ~quint64(0);
    qsizetype m_shownDisplays = -1;
    bool m_showsPayment = false;
};
