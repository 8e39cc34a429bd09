#pragma once

// What another station saves on a bill while a post of this station is on its way or being read back, written
// straight into the back office's copy as that station's save would leave it.

#include "sale/sale_fixture.h"

#include <QSet>
#include <QString>

namespace lost_answer {

using sale_fixture::str;

// What another station puts on a bill: a line of its own (Amok) and a payment of its own, by ids of their own.
inline const std::string kTheirLine = "5c0000ff-0001-4000-8000-0000000000ff";
inline const std::string kTheirPayment = "5f0000ff-0001-4000-8000-0000000000ff";

inline bool isTheirPayment(const Json &payment)
{
    return payment.value("id", Json()) == Json(kTheirPayment);
}

// The payments of a bill that are not deleted, the other station's left out.
inline int ownPayments(const Json &bill)
{
    int n = 0;
    for (const Json &p : bill.value("sale_payments", Json::array()))
        n += isTheirPayment(p) || p.value("is_deleted", Json(false)) == Json(true) ? 0 : 1;
    return n;
}

// Another station's save of `bill` as the server stores it, `what` changed and stamped anew: "guest count", "note",
// "a line's quantity" (the line of `lineId`, else the last line not voided), "a line voided" (the same), "a line
// added", "a payment" (part of the bill), "paid" (a payment that closes it), "a move" (to T2); anything else changes
// the stamp alone.
inline void changeElsewhere(Json &bill, const QString &what, const QString &lineId = QString())
{
    Json &lines = bill["sale_products"];
    Json *last = nullptr;
    for (Json &l : lines) {
        const bool named = lineId.isEmpty() || str(l.value("id", Json())) == lineId;
        if (named && l.value("is_deleted", Json(false)) != Json(true) && l.value("id", Json()) != Json(kTheirLine))
            last = &l;
    }
    if (what == u"guest count") {
        bill["guest_cover"] = 7;
    } else if (what == u"note") {
        bill["sale_note"] = "Window seat, their note";
    } else if (what == u"a line's quantity" && last) {
        (*last)["quantity"] = (*last)["quantity"].get<double>() + 2;
    } else if (what == u"a line voided" && last) {
        (*last)["is_deleted"] = true;
    } else if (what == u"a line added") {
        Json l = lines.empty() ? Json::object() : lines.front();
        l["id"] = kTheirLine;
        l["product_id"] = 102;
        l["quantity"] = 1;
        l["price"] = 6.5;
        l["is_deleted"] = false;
        l["created_by"] = "dara";
        l["created_date"] = "2024-06-01T09:58:00.000";
        l["sale_product_print_queues"] = Json::array();
        l["sale_product_modifiers"] = Json::array();
        lines.push_back(std::move(l));
    } else if (what == u"a payment" || what == u"paid") {
        Json p = Json::object();
        p["id"] = kTheirPayment;
        p["sale_id"] = bill["id"];
        p["payment_type_id"] = 2;
        p["currency_id"] = 1;
        p["exchange_rate"] = 1.0;
        p["payment_amount"] = what == u"paid" ? bill.value("total_amount", Json(1.0)) : Json(1.0);
        p["is_deleted"] = false;
        p["created_by"] = "dara";
        p["created_date"] = "2024-06-01T09:58:30.000";
        if (!bill["sale_payments"].is_array())
            bill["sale_payments"] = Json::array();
        bill["sale_payments"].push_back(std::move(p));
        if (what == u"paid") {
            bill["is_closed"] = true;
            bill["status_id"] = 4;
        }
    } else if (what == u"a move") {
        bill["table_id"] = 2;
        bill["table_name"] = "T2";
    }
    bill["last_modified_date"] = "2031-01-01T10:00:00.000";
}

// Another station's change of the bill a post aims at, made once that post reached the server, just before the next
// read of bills: in the window between the post and the check that reads it back.
struct ChangeInTheWindow
{
    QString theirs; // what changeElsewhere changes; empty: nothing
    QString theirLine; // the line it changes; empty: the last one
    bool open = false;
    QString bill; // the aimed post's bill id (empty for a new bill)

    // The aimed post has reached the server.
    void posted(const Json &body)
    {
        open = !theirs.isEmpty();
        bill = uuid::isEmpty(str(body["id"])) ? QString() : str(body["id"]);
    }
    // A request reached the back office: the first read of bills after the post meets the change.
    void reading(BackOffice &bo, const BackOffice::Request &r, const QSet<QString> &billsBefore)
    {
        if (!open || r.method != BackOffice::Method::Get || !r.path.startsWith(QStringLiteral("Sale")))
            return;
        open = false;
        Json *changed = nullptr;
        for (Json &s : bo.collection(QStringLiteral("Sale"))) {
            const QString id = str(s["id"]);
            if (bill.isEmpty() ? !billsBefore.contains(id) : id == bill)
                changed = &s;
        }
        if (changed)
            changeElsewhere(*changed, theirs, theirLine);
    }
};

} // namespace lost_answer
