// Entity writes (saves, deletes) with the stamp of every sale save, and the working-day check that opens
// a day and a shift.

#include "back_office.h"

#include "sale_summaries.h"
#include "sale_uses.h"
#include "std_text.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace {

using std_text::toStd;
using Json = nlohmann::ordered_json;

// A missing field, a null or a non-boolean such as 1 counts as false, so no type error is thrown.
bool isTrue(const Json &row, const char *key)
{
    auto it = row.find(key);
    return it != row.end() && it->is_boolean() && it->get<bool>();
}

// "yyyy-MM-ddTHH:mm:ss.fff...<zone>" kept at `precision`: to the millisecond or to 1/300 s (written with three digits,
// as an SQL datetime gives it), or to the whole second, rounded and written without a fraction.
std::optional<std::string> atTimePrecision(const std::string &text, BackOffice::TimePrecision precision)
{
    // Captures the time to the second, the digits of the fraction and the rest, which is the zone
    // if there is one. Compiled once and shared by later calls.
    static const QRegularExpression stamp(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d[T ]\\d\\d:\\d\\d:\\d\\d)(?:\\.(\\d+))?(.*)$"));
    const QRegularExpressionMatch m = stamp.match(QString::fromStdString(text));
    if (!m.hasMatch() || m.captured(2).isEmpty())
        return std::nullopt; // already whole seconds
    const double fraction = QString(QStringLiteral("0.") + m.captured(2)).toDouble();
    const int perSecond = precision == BackOffice::TimePrecision::Milliseconds ? 1000
        : precision == BackOffice::TimePrecision::SqlDatetime                  ? 300
                                                                               : 1;
    // The fraction in units of the precision. Rounding can reach a full second: .9996 at
    // milliseconds gives 1000 ticks.
    const int ticks = int(std::lround(fraction * perSecond));
    QDateTime whole = QDateTime::fromString(m.captured(1).replace(u' ', u'T'), Qt::ISODate);
    if (!whole.isValid())
        return std::nullopt;
    // Whole seconds among the ticks carry over into the time, through minute, hour and day if need
    // be. The 1000 ticks of .9996 add one second and leave ".000". At whole-second precision .6
    // gives one tick, so the time moves to the next second.
    whole = whole.addSecs(ticks / perSecond);
    QString out = whole.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (perSecond > 1) {
        // The remaining ticks are turned back into milliseconds. At 300 per second .124 is 37.2,
        // so 37 ticks, which is 123.3 ms and is written ".123". The padding keeps 7 ms as ".007"
        // rather than ".7".
        const int ms = int(std::lround((ticks % perSecond) * 1000.0 / perSecond));
        out += u'.' + QString::number(ms).rightJustified(3, u'0');
    }
    // The zone is copied as text; the time is not converted.
    out += m.captured(3);
    return out.toStdString();
}

// Decides by the field's name, case-sensitively. The exclusions win: "total_amount" is money,
// "total_quantity" is not, though it holds "total".
bool isMoneyKey(const std::string &key)
{
    const bool money = key.find("amount") != std::string::npos || key.find("price") != std::string::npos
        || key.find("total") != std::string::npos;
    return money && key.find("quantity") == std::string::npos && key.find("rate") == std::string::npos;
}

// Walks arrays and objects to any depth and changes them in place. Only the key tells what a value
// is, so texts and numbers standing directly in an array stay as they are. Money is rounded to two
// decimals, 12.346 to 12.35, and only when stored as a float; integers need no rounding.
void keepOwnPrecision(Json &value, BackOffice::TimePrecision precision)
{
    if (value.is_array()) {
        for (Json &item : value)
            keepOwnPrecision(item, precision);
        return;
    }
    if (!value.is_object())
        return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // The length test asks for something before the suffix, so "closed_date" counts and a bare
        // "_date" does not. Text that does not parse, or has no fraction, is left alone.
        if (it->is_string() && it.key().size() > 5 && it.key().ends_with("_date")) {
            if (const auto rounded = atTimePrecision(it->get<std::string>(), precision))
                *it = *rounded;
        } else if (it->is_number_float() && isMoneyKey(it.key())) {
            *it = std::round(it->get<double>() * 100) / 100;
        } else if (it->is_structured()) {
            keepOwnPrecision(*it, precision);
        }
    }
}

// Strips white space at both ends of every string value, at any depth; object keys are not
// touched.
void trimTexts(Json &value)
{
    if (value.is_string()) {
        value = QString::fromStdString(value.get<std::string>()).trimmed().toStdString();
        return;
    }
    if (value.is_structured()) {
        for (Json &item : value)
            trimTexts(item);
    }
}

} // namespace

// Gives the record as this server would keep it. The save paths pass records through here before
// m_store.save, so what is stored is already rounded and trimmed. With both switches off it comes
// back unchanged.
Json BackOffice::atOwnPrecision(Json record) const
{
    if (m_keepsOwnPrecision)
        keepOwnPrecision(record, m_timePrecision);
    if (m_trimsText)
        trimTexts(record);
    return record;
}

void BackOffice::commitLatePosts()
{
    // The queue is emptied before the replay, so a request that gets queued while answer runs
    // waits for the next call and does not disturb this loop. The replies are dropped.
    const QList<Request> late = std::exchange(m_lateCommits, {});
    for (const Request &request : late)
        answer(request);
}

QString BackOffice::nextSaleStamp()
{
    // Never the same twice, even for two saves within one millisecond.
    QDateTime stamp = QDateTime::currentDateTimeUtc();
    // Covers a clock that stands still or steps back: with the last stamp at .120 and the clock at
    // .120 or earlier, the new one is .121. Cancelled prints draw from the same sequence as saves.
    if (m_lastSaleStamp.isValid() && stamp <= m_lastSaleStamp)
        stamp = m_lastSaleStamp.addMSecs(1);
    m_lastSaleStamp = stamp;
    return stamp.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Takes the writes that no fixed route in builtIn claimed. The second path segment picks the
// action for POST and PUT, while DELETE names its record in the path. The order matters, since
// whatever falls through to the end is answered as a success.
BackOffice::Reply BackOffice::entityWrite(const Request &request, const QString &path)
{
    const QStringList parts = path.split(u'/');
    const QString action = parts.value(1).toLower();
    const Json body = request.json();

    if (request.method == Method::Post || request.method == Method::Put) {
        if (parts.size() == 2 && action == u"save") {
            if (!body.is_object())
                return Reply::message(QStringLiteral("bad_request"), 400);
            // A real server stamps every save of a bill, so a station can tell that its copy is stale, and marks
            // a bill saved closed as paid, free of charge when such a payment paid it, whatever the station sent.
            if (parts[0].compare(QLatin1String("Sale"), Qt::CaseInsensitive) == 0) {
                Json stamped = body;
                stamped["last_modified_date"] = nextSaleStamp().toStdString();
                stamped["is_foc"] = sale_summaries::paidFreeOfCharge(stamped, summaryConfig());
                stamped["is_paid"] = sale_summaries::isPaid(stamped);
                // Comes after the stamp and the flags: is_foc and is_paid are worked out from the
                // amounts as sent, and the stamp gets the same precision as the other dates.
                stamped = atOwnPrecision(std::move(stamped));
                // Read before the save below replaces it, because the voucher booking is given
                // both the old and the new bill. A new bill has no earlier state and passes null.
                const std::optional<Json> before = stamped.contains("id") && !EntityStore::isEmptyId(stamped["id"])
                    ? m_store.findById(parts[0], EntityStore::text(stamped["id"]))
                    : std::nullopt;
                sale_uses::bookVoucherUse(m_store, before.value_or(Json(nullptr)), stamped);
                const Json saved = m_store.save(parts[0], std::move(stamped));
                // Works on the record as the store returned it, so it has to follow the save.
                sale_uses::markRedeemed(m_store, saved);
                return Reply::json(saved);
            }
            // Other entities get no stamp and no paid flags, only the precision step.
            return Reply::json(m_store.save(parts[0], atOwnPrecision(body)));
        }
        if (parts.size() == 2 && action == u"multiple") {
            if (!body.is_array())
                return Reply::message(QStringLiteral("bad_request"), 400);
            // The items are saved in the order of the body, and the reply lists the stored records
            // in that same order.
            Json saved = Json::array();
            for (const Json &item : body) {
                if (!item.is_object())
                    return Reply::message(QStringLiteral("bad_request"), 400);
                saved.push_back(m_store.save(parts[0], atOwnPrecision(item)));
            }
            return Reply::json(saved);
        }
        if (action == u"delete") {
            if (parts.size() == 3) {
                // With the id in the path the record is only marked; it stays in the store.
                if (!m_store.markDeleted(parts[0], parts[2]))
                    return Reply::message(QStringLiteral("not_found"), 404);
                return Reply::json(true);
            }
            if (parts.size() == 2 && body.is_object()) {
                if (body.contains("ids")) {
                    // Unlike the other two forms, this one takes the rows out of the store. The
                    // ids come as one comma-separated text, and empty pieces are skipped: "a,,b"
                    // names two.
                    m_store.remove(parts[0], EntityStore::text(body["ids"]).split(u',', Qt::SkipEmptyParts));
                    return Reply::json(true);
                }
                if (body.contains("id")) {
                    // The stored record is marked deleted, with who deleted it, when and why; the rest of it stays as
                    // stored (the body is the page's copy of it, not the record).
                    std::optional<Json> record = m_store.findById(parts[0], EntityStore::text(body["id"]));
                    if (!record)
                        return Reply::message(QStringLiteral("not_found"), 404);
                    (*record)["is_deleted"] = true;
                    for (const char *key : { "deleted_by", "deleted_date", "deleted_note" }) {
                        // Only the keys that were sent are copied; one missing from the body
                        // leaves the stored value as it is.
                        if (body.contains(key))
                            (*record)[key] = body[key];
                    }
                    m_store.save(parts[0], atOwnPrecision(*record));
                    return Reply::json(true);
                }
            }
            return Reply::message(QStringLiteral("bad_request"), 400);
        }
    }
    if (request.method == Method::Delete && parts.size() <= 2) {
        QString entity = parts[0];
        QString id = parts.value(1);
        const int open = entity.indexOf(u'(');
        if (open > 0 && entity.endsWith(u')')) {
            // Both Entity/id and Entity(key) are accepted: "Sale('7')" becomes entity "Sale" and
            // id "7". The key in brackets replaces an id taken from the second segment.
            id = entity.mid(open + 1, entity.size() - open - 2).remove(u'\'');
            entity = entity.left(open);
        }
        if (m_store.remove(entity, { id }) == 0)
            return Reply::message(QStringLiteral("not_found"), 404);
        return Reply::json(true);
    }
    if (request.method == Method::Get)
        return Reply::message(QStringLiteral("not_found"), 404);
    // Any other write is accepted and echoed, so a call the fixtures do not model still succeeds.
    if (!body.is_discarded() && !request.body.isEmpty())
        return Reply::json(body);
    return Reply::json(true);
}

// Answers an open day and an open shift of that day, creating only what is missing, so repeating
// the call while both stay open adds no rows. The day has to be settled first, since the shift is
// looked up and linked by its id.
BackOffice::Reply BackOffice::checkWorkingDay(const Request &request)
{
    const Json body = request.json();
    if (!body.is_object() || !body.contains("working_day") || !body["working_day"].is_object()
        || !body.contains("cashier_shift") || !body["cashier_shift"].is_object())
        return Reply::message(QStringLiteral("bad_request"), 400);
    const Json &proposedDay = body["working_day"];
    const Json &proposedShift = body["cashier_shift"];
    const QString drawer = EntityStore::text(proposedDay.value("cash_drawer_id", Json(nullptr)));

    // The open day of the proposal's cash drawer, else any open day, else the proposal.
    std::optional<Json> day;
    for (const Json &d : m_store.collectionRows(QStringLiteral("WorkingDay"))) {
        if (isTrue(d, "is_closed") || isTrue(d, "is_deleted"))
            continue;
        const bool sameDrawer
            = EntityStore::text(d.value("cash_drawer_id", Json(nullptr))).compare(drawer, Qt::CaseInsensitive) == 0;
        // The first open day is held as a fallback and gives way to one of the same drawer. With
        // open days on drawers 1 and 2 and a proposal for drawer 2, the first is taken, then
        // replaced by the second, and the search stops.
        if (!day || sameDrawer)
            day = d;
        if (sameDrawer)
            break;
    }
    if (!day) {
        Json d = proposedDay;
        // The proposal's id and closing fields are overwritten, so the new day starts open
        // whatever the station sent. The id used from here on is the one in the saved record.
        d["id"] = nullptr;
        d["is_closed"] = false;
        d["closed_by"] = nullptr;
        d["closed_date"] = nullptr;
        day = m_store.save(QStringLiteral("WorkingDay"), d);
    }
    const QString dayId = EntityStore::text((*day)["id"]);

    std::optional<Json> shift;
    for (const Json &s : m_store.collectionRows(QStringLiteral("CashierShift"))) {
        if (isTrue(s, "is_closed") || isTrue(s, "is_deleted"))
            continue;
        // Only the day decides: the first open shift linked to it is taken, whatever else the
        // proposed shift says.
        if (EntityStore::text(s.value("working_day_id", Json(nullptr))).compare(dayId, Qt::CaseInsensitive) == 0) {
            shift = s;
            break;
        }
    }
    if (!shift) {
        Json s = proposedShift;
        s["id"] = nullptr;
        // Linked to the day found or created above, which need not be the one the station
        // proposed.
        s["working_day_id"] = toStd(dayId);
        s["is_closed"] = false;
        s["closed_by"] = nullptr;
        s["closed_date"] = nullptr;
        shift = m_store.save(QStringLiteral("CashierShift"), s);
    }
    Json reply = Json::object();
    // Found and newly created records go through the same shaping, so the reply does not depend on
    // which case applied.
    reply["working_day"] = m_store.shape(QStringLiteral("WorkingDay"), *day, {});
    reply["cashier_shift"] = m_store.shape(QStringLiteral("CashierShift"), *shift, {});
    return Reply::json(reply);
}
