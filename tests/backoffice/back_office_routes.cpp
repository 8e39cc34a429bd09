// The built-in routes: the server's own calls and the entity reads with their query options.

#include "back_office.h"

#include "coupon_voucher_refund.h"
#include "std_text.h"

#include <QUrl>
#include <algorithm>

namespace {

using std_text::toStd;

// The file name of the first part of a multipart upload (its Content-Disposition "filename").
QString uploadedFileName(const BackOffice::Request &request)
{
    // The marker includes the opening quote, so the name runs from its end to the next quote:
    // filename="a.png" gives a.png. Without a marker or a closing quote the result is empty, which
    // the upload route answers with 400.
    static const QByteArray marker = QByteArrayLiteral("filename=\"");
    const int start = request.body.indexOf(marker);
    if (start < 0)
        return {};
    const int from = start + marker.size();
    const int end = request.body.indexOf('"', from);
    if (end < 0)
        return {};
    return QString::fromUtf8(request.body.mid(from, end - from));
}

// Section -1 counts from the end: "sale/cancelprintbill/7" gives "7", and a path without a slash
// comes back whole.
QString lastSegment(const QString &path)
{
    return path.section(u'/', -1);
}

} // namespace

// Tries the fixed routes of the request's method first. A GET that matches none goes to
// entityRead, and any other request to entityWrite, so a new route has to stand before those
// calls. PUT and DELETE match no fixed route and go straight to entityWrite.
BackOffice::Reply BackOffice::builtIn(const Request &request)
{
    const QString p = request.path;
    // Used for matching only. Ids and entity names are taken from p, which keeps the caller's
    // casing.
    const QString lp = p.toLower();

    if (request.method == Method::Get) {
        if (lp == u"isclientapiwork")
            return Reply::json(true);
        if (lp == u"getserverapiurl")
            return Reply::text(baseUrl().toUtf8());
        if (lp == u"currentbusinessbranch") {
            const Json branches = configData(QStringLiteral("business_branch"));
            bool found = false;
            const QString wanted = request.queryItem(QStringLiteral("businessBranchId"));
            if (branches.is_array()) {
                for (const Json &b : branches)
                    found = found
                        || (b.contains("id") && EntityStore::text(b["id"]).compare(wanted, Qt::CaseInsensitive) == 0);
            }
            return Reply::text(found ? "true" : "false");
        }
        // A prefix match: whatever image is named after the slash, the same photo is answered.
        if (lp.startsWith(u"image/")) {
            Reply r { 200, m_photo, "image/png" };
            return r;
        }
        // Plain reads answer the bare list; with query options they are query reads.
        const bool hasOptions = request.query.contains(u'$');
        if (!hasOptions && lp == u"note/category")
            return Reply::json(m_store.collectionRows(QStringLiteral("CategoryNote")));
        if (!hasOptions && (lp == u"salestatus" || lp == u"saleproductstatus"))
            return Reply::json(m_store.collectionRows(p));
        return entityRead(request, p);
    }

    if (request.method == Method::Post) {
        if (lp == u"getdata")
            return getData(request);
        if (lp == u"checkworkingday")
            return checkWorkingDay(request);
        if (lp == u"history/save") {
            const Json body = request.json();
            if (!body.is_object())
                return Reply::message(QStringLiteral("bad_request"), 400);
            return Reply::json(m_store.save(QStringLiteral("History"), body));
        }
        if (lp == u"sync/getremotedata") {
            // A first setup gets the first configured branch as its answer; any other sync just
            // gets true.
            if (request.queryItem(QStringLiteral("isFirstSetup")).compare(u"true", Qt::CaseInsensitive) == 0) {
                const Json branches = configData(QStringLiteral("business_branch"));
                if (!branches.is_array() || branches.empty())
                    return Reply::message(QStringLiteral("business_branch_not_found"), 404);
                return Reply::json(branches[0]);
            }
            return Reply::json(true);
        }
        if (lp == u"updatestationisconfig") {
            const QString stationId = request.queryItem(QStringLiteral("station_id"));
            const bool value
                = request.queryItem(QStringLiteral("is_already_config")).compare(u"true", Qt::CaseInsensitive) == 0;
            // A working copy: the edits below reach the config data only through setConfigData,
            // which is not called when no station matched.
            Json outlets = configData(QStringLiteral("outlet_config"));
            bool found = false;
            if (outlets.is_array()) {
                for (Json &o : outlets) {
                    if (!o.contains("stations") || !o["stations"].is_array())
                        continue;
                    for (Json &s : o["stations"]) {
                        if (s.contains("id")
                            && EntityStore::text(s["id"]).compare(stationId, Qt::CaseInsensitive) == 0) {
                            // The loops go on after a match, so a station id listed under several
                            // outlets is updated in each of them.
                            s["is_already_config"] = value;
                            found = true;
                        }
                    }
                }
            }
            if (!found)
                return Reply::message(QStringLiteral("station_not_found"), 404);
            setConfigData(QStringLiteral("outlet_config"), outlets);
            return Reply::json(true);
        }
        if (lp == u"savewifipassword") {
            setConfigData(QStringLiteral("wifi"), Json(toStd(request.queryItem(QStringLiteral("value")))));
            return Reply::json(true);
        }
        if (lp == u"upload") {
            const QString name = uploadedFileName(request);
            if (name.isEmpty())
                return Reply::message(QStringLiteral("file_required"), 400);
            // This route records the name alone; the uploaded bytes are not kept.
            m_uploads.append(name);
            return Reply::json(true);
        }
        // These calls are acknowledged without changing any state here.
        if (lp == u"backupdatabase" || lp == u"sendsyncrequest" || lp == u"sendsyncremotedatarequest"
            || lp == u"printrequest" || lp == u"updatetable")
            return Reply::json(true);
        if (lp == u"terminalposprintrequest") {
            Json j = Json::object();
            // The image is binary, so it travels as base64 text inside the JSON string.
            j["file_data"] = m_printImage.toBase64().toStdString();
            return Reply::json(j);
        }
        if (lp == u"configdata") {
            const Json body = request.json();
            if (!body.is_object() || !body.contains("config_type") || !body["config_type"].is_string())
                return Reply::message(QStringLiteral("bad_request"), 400);
            const QString type = EntityStore::text(body["config_type"]);
            // A reference to the stored rows, so the changes and the push_back below take effect
            // in the store directly.
            Json &rows = m_store.rows(QStringLiteral("ConfigData"));
            for (Json &row : rows) {
                // One row per config_type is updated in place: its id and other fields stay, while
                // data and note are both replaced. One that is missing from the body is stored as
                // null, not left as it was.
                if (EntityStore::text(row.value("config_type", Json(nullptr))) == type) {
                    row["data"] = body.value("data", Json(nullptr));
                    row["note"] = body.value("note", Json(nullptr));
                    return Reply::json(row);
                }
            }
            Json row = body;
            // A new row takes over the whole body, its id included; an id is made up only where
            // the body has none or an empty one.
            if (!row.contains("id") || EntityStore::isEmptyId(row["id"]))
                row["id"] = toStd(EntityStore::newId());
            rows.push_back(row);
            return Reply::json(row);
        }
        if (lp.startsWith(u"sale/updateguestcover/")) {
            const QStringList parts = p.split(u'/');
            bool ok = false;
            // The path is "sale/updateguestcover/<id>/<guests>", hence four parts. value(3) yields
            // an empty text on a shorter path, so the conversion fails instead of reading out of
            // range, and parts[2] is touched only after the check.
            const int guests = parts.value(3).toInt(&ok);
            if (parts.size() != 4 || !ok)
                return Reply::message(QStringLiteral("bad_request"), 400);
            Json &sales = m_store.rows(QStringLiteral("Sale"));
            for (Json &s : sales) {
                if (EntityStore::text(s.value("id", Json(nullptr))).compare(parts[2], Qt::CaseInsensitive) == 0) {
                    s["guest_cover"] = guests;
                    return Reply::json(true);
                }
            }
            return Reply::message(QStringLiteral("not_found"), 404);
        }
        if (lp.startsWith(u"sale/cancelprintbill/"))
            return cancelPrintBill(lastSegment(p));
        if (lp == u"couponvoucher/refund") {
            // The refund is read through a lookup function, so that module needs no knowledge of
            // Request. apply gives back a failure with message and status, or nothing when the
            // refund went through.
            const coupon_voucher_refund::Refund refund
                = coupon_voucher_refund::of([&request](const QString &name) { return request.queryItem(name); });
            if (const auto failure = coupon_voucher_refund::apply(m_store, refund))
                return Reply::message(failure->message, failure->status);
            return Reply::json(true);
        }
    }
    return entityWrite(request, p);
}

// Tries the address forms in turn: Entity(key), Entity/Get/key or Entity/Code/key, then the plain
// collection. A path that fits none of them, or names an unknown entity, ends in 404.
BackOffice::Reply BackOffice::entityRead(const Request &request, const QString &path)
{
    odata::QueryOptions options = odata::parseQuery(odata::splitQuery(request.rawQuery));
    // Checked ahead of every lookup, so a refused literal answers 400 even where the record or
    // entity does not exist.
    if (m_refusesDateTimeLiterals && odata::holdsDateTimeLiteral(options))
        return Reply::message(
            QStringLiteral("The query specified in the URI is not valid: a date-time needs a zone."), 400);
    // Split before decoding, so that an encoded "/" in a code stays inside its segment.
    QStringList parts;
    // rawPath matches only the request's own path; for any other path the given text is split as
    // it is. With "Product/Code/A%2FB" the raw split gives three segments, the last decoded to
    // "A/B", while the decoded path would split into four and miss the form below.
    if (path == request.path) {
        for (const QByteArray &segment : request.rawPath.split('/'))
            parts << QUrl::fromPercentEncoding(segment);
    } else {
        parts = path.split(u'/');
    }

    // Entity(key) and Entity('key')
    const int open = path.indexOf(u'(');
    if (open > 0 && path.endsWith(u')') && !path.contains(u'/')) {
        QString key = path.mid(open + 1, path.size() - open - 2).trimmed();
        // Quotes are stripped as a pair and doubled ones inside become single: 'a''b' gives a'b.
        // The length test keeps a lone quote, which both starts and ends the key, from counting as
        // a pair.
        if (key.startsWith(u'\'') && key.endsWith(u'\'') && key.size() >= 2)
            key = key.mid(1, key.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        const auto row = m_store.single(path.left(open), key, options);
        return row ? Reply::json(*row) : Reply::message(QStringLiteral("not_found"), 404);
    }
    // Entity/Get/key and Entity/Code/key
    if (parts.size() == 3
        && (parts[1].compare(u"get", Qt::CaseInsensitive) == 0
            || parts[1].compare(u"code", Qt::CaseInsensitive) == 0)) {
        const auto row = m_store.single(parts[0], parts[2], options);
        return row ? Reply::json(*row) : Reply::message(QStringLiteral("not_found"), 404);
    }
    if (parts.size() == 1 && m_store.has(path)) {
        // "key" asks for one record by id, with the expand options applied.
        if (options.hasCustom(QStringLiteral("key"))) {
            const auto row = m_store.single(path, options.customValue(QStringLiteral("key")), options);
            return row ? Reply::json(*row) : Reply::message(QStringLiteral("not_found"), 404);
        }
        // The cap only lowers the count: with a cap of 100, a top of 500 or no top at all reads
        // 100, and a top of 20 stays 20. Zero or less means no cap. Reads of a single record have
        // returned before this point.
        if (m_mostRowsARead > 0)
            options.top = std::min(options.top.value_or(m_mostRowsARead), m_mostRowsARead);
        return Reply::json(m_store.query(path, options));
    }
    return Reply::message(QStringLiteral("not_found"), 404);
}
