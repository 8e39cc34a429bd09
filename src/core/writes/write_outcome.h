#pragma once

// What a write ended in: one type for a bill's write and every other record's (bill_write.h, record_write.h). A
// page only maps it to what it shows.

#include "core/models/sale_models/sale_model.h"
#include "core/writes/sale_save_freshness.h"

#include <QString>
#include <optional>

namespace writes {

enum class Ended {
    Saved, // the server took the post (answered with the record, or read back after its answer was lost)
    Earlier, // a post of this record kept earlier went through: nothing was posted now
    Refused, // the server refused; or nothing was saved (notThere): never sent, turned away unread, or not there
    Stale, // the reads before the post refused it: nothing was posted
    Unknown, // not known, and the server could not be asked: kept, nothing may be posted in its place
};

// The record a write ended with, as the server holds it (saved, earlier). The bill roads call theirs the sale.
template <class T> struct Held
{
    T record {};
};
template <> struct Held<SaleModel>
{
    SaleModel sale;
};

// The record held, whatever its name.
template <class T> T &held(Held<T> &h)
{
    return h.record;
}
inline SaleModel &held(Held<SaleModel> &h)
{
    return h.sale;
}

template <class T> struct Outcome : Held<T>
{
    using Kind = Ended;
    Kind kind = Kind::Refused;
    T read {}; // the server's copy the reads handed over
    SaleFreshness verdict; // stale: why
    QString message; // refused: the translation key of the failure ("." removed)
    bool told = false; // the cashier has been told (a check that found nothing, or could not read)
    // Refused without the server's no: nothing was saved, so the same post may go again. The post never left (the
    // server could not be reached), the server turned it away unread, or its answer was lost and it was read back not
    // there. Otherwise a refusal is the server's own.
    bool notThere = false;
    bool neverLeft = false; // nothing saved because the post never left: the server could not be reached
    bool readBack = false; // saved as found by a check (its answer lost): the record is the server's, read since
    QString body; // what was posted (earlier: what the kept post had posted)
    Json context = Json::object(); // what was kept with that post (the copy an edit was made from, ...)
    // Went through, and the form held what was typed since that post: the record held is the server's copy with it
    // carried on, not saved yet; the next press posts it as an edit compared with `compareWith`.
    bool carried = false;
    std::optional<T> compareWith;

    bool isSaved() const { return kind == Kind::Saved; }
    // The page goes on as after a success: saved now, or by the post kept earlier.
    bool wentThrough() const { return kind == Kind::Saved || kind == Kind::Earlier; }
};

} // namespace writes
