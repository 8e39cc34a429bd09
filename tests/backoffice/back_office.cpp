#include "back_office.h"

#include "bill_closed_check.h"
#include "cash_drawer_statement.h"
#include "coupon_voucher_refund.h"
#include "fixture_ids.h"
#include "std_text.h"

#include <QAbstractHttpServer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

using std_text::toQ;

// The file name of the first part of a multipart upload (its Content-Disposition "filename").
QString uploadedFileName(const BackOffice::Request &request)
{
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
using std_text::toStd;
using Json = nlohmann::ordered_json;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray httpBytes(const BackOffice::Reply &reply)
{
    // 1xx, 204 and 304 carry no body by definition.
    const bool bodyless = (reply.status >= 100 && reply.status < 200) || reply.status == 204 || reply.status == 304;
    const QByteArray body = bodyless ? QByteArray() : reply.body;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!bodyless) {
        out += "Content-Type: " + reply.contentType + "\r\n";
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    out += "\r\n";
    out += body;
    return out;
}

BackOffice::Method toMethod(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return BackOffice::Method::Get;
    case QHttpServerRequest::Method::Post:
        return BackOffice::Method::Post;
    case QHttpServerRequest::Method::Put:
        return BackOffice::Method::Put;
    case QHttpServerRequest::Method::Delete:
        return BackOffice::Method::Delete;
    default:
        return BackOffice::Method::Other;
    }
}

QString methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("OTHER");
    }
}

// Keys whose value is JSON kept as text. Fixture files may write these as structured JSON for
// readability; they are turned into text on load so the wire carries strings, as the real server does.
const char *const kJsonTextKeys[]
    = { "permission_options", "prices", "product_tax_value", "room_numbers", "setting_value",
          "currency_exchange_rate_data", "payment_data", "sale_product_data", "pos_invoice", "sale_payments_text" };

void textifyJsonFields(Json &v)
{
    if (v.is_object()) {
        for (auto &[k, child] : v.items()) {
            const bool textKey = std::any_of(
                std::begin(kJsonTextKeys), std::end(kJsonTextKeys), [&](const char *key) { return k == key; });
            if (textKey && !child.is_string() && !child.is_null())
                child = child.dump();
            else
                textifyJsonFields(child);
        }
    } else if (v.is_array()) {
        for (auto &child : v)
            textifyJsonFields(child);
    }
}

Json readJsonFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("back office: cannot read fixture %s", qPrintable(path));
    try {
        return Json::parse(f.readAll().toStdString());
    } catch (const std::exception &e) {
        qFatal("back office: fixture %s is not JSON: %s", qPrintable(path), e.what());
    }
    return {};
}

bool isTrue(const Json &row, const char *key)
{
    auto it = row.find(key);
    return it != row.end() && it->is_boolean() && it->get<bool>();
}

QString lastSegment(const QString &path)
{
    return path.section(u'/', -1);
}

} // namespace

// --- Request / Reply / Fault --------------------------------------------------------------------

QString BackOffice::Request::target() const
{
    return query.isEmpty() ? path : path + u'?' + query;
}

QByteArray BackOffice::Request::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

bool BackOffice::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &[k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString BackOffice::Request::queryItem(const QString &name) const
{
    for (const auto &[k, v] : odata::splitQuery(rawQuery)) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

BackOffice::Json BackOffice::Request::json() const
{
    return Json::parse(body.toStdString(), nullptr, false);
}

BackOffice::Reply BackOffice::Reply::json(const Json &value, int status)
{
    return { status, QByteArray::fromStdString(value.dump()), "application/json; charset=utf-8" };
}

BackOffice::Reply BackOffice::Reply::text(const QByteArray &text, int status)
{
    return { status, text, "text/plain; charset=utf-8" };
}

BackOffice::Reply BackOffice::Reply::message(const QString &text, int status)
{
    Json j = Json::object();
    j["message"] = toStd(text);
    return json(j, status);
}

BackOffice::Fault BackOffice::Fault::withStatus(int status, const QByteArray &body)
{
    Fault f;
    f.kind = Kind::Status;
    f.status = status;
    f.body = body;
    return f;
}

BackOffice::Fault BackOffice::Fault::delay(int ms)
{
    Fault f;
    f.kind = Kind::Delay;
    f.delayMs = ms;
    return f;
}

BackOffice::Fault BackOffice::Fault::drop()
{
    Fault f;
    f.kind = Kind::Drop;
    return f;
}

BackOffice::Fault BackOffice::Fault::keepThenDrop()
{
    Fault f;
    f.kind = Kind::KeepThenDrop;
    return f;
}

BackOffice::Fault BackOffice::Fault::malformedJson(int status)
{
    Fault f;
    f.kind = Kind::MalformedJson;
    f.status = status;
    return f;
}

// --- HTTP side ----------------------------------------------------------------------------------

class BackOffice::Server : public QAbstractHttpServer
{
public:
    explicit Server(BackOffice *owner) : m_owner(owner) { }

protected:
    bool handleRequest(const QHttpServerRequest &req, QTcpSocket *socket) override
    {
        Request r;
        r.method = toMethod(req.method());
        r.methodName = methodName(req.method());
        const QUrl url = req.url();
        QString path = url.path(QUrl::FullyDecoded);
        QByteArray rawPath = url.path(QUrl::FullyEncoded).toUtf8();
        if (path.startsWith(QLatin1String("/api/"), Qt::CaseInsensitive)) {
            path = path.mid(5);
            rawPath = rawPath.mid(5);
        } else if (path.startsWith(u'/')) {
            path = path.mid(1);
            rawPath = rawPath.mid(1);
        }
        r.path = path;
        r.rawPath = rawPath;
        r.rawQuery = url.query(QUrl::FullyEncoded).toUtf8();
        r.query = QUrl::fromPercentEncoding(r.rawQuery);
        r.headers = req.headers();
        r.body = req.body();

        // The reply is written straight to the socket: any status number can be answered, and a
        // late answer to a client that has gone away is simply not written.
        QPointer<QTcpSocket> guard(socket);
        m_owner->handle(
            r,
            [guard](const Reply &reply) {
                if (guard && guard->state() == QAbstractSocket::ConnectedState)
                    guard->write(httpBytes(reply));
            },
            [guard]() {
                if (guard)
                    guard->abort();
            });
        return true;
    }

    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override { }

private:
    BackOffice *m_owner;
};

BackOffice::BackOffice(QObject *parent) : QObject(parent), m_server(std::make_unique<Server>(this))
{
    loadFixtures(false);
}

BackOffice::~BackOffice() = default;

quint16 BackOffice::listen(const QHostAddress &address, quint16 port)
{
    m_port = m_server->listen(address, port);
    m_address = address;
    return m_port;
}

QString BackOffice::baseUrl() const
{
    QString host = m_address.toString();
    if (m_address == QHostAddress::Any || m_address == QHostAddress::AnyIPv4 || m_address.isNull())
        host = QStringLiteral("127.0.0.1");
    if (m_address.protocol() == QAbstractSocket::IPv6Protocol)
        host = u'[' + host + u']';
    return QStringLiteral("http://%1:%2/api/").arg(host).arg(m_port);
}

// --- recording ----------------------------------------------------------------------------------

QList<BackOffice::Request> BackOffice::requestsTo(const QString &pathOrTarget) const
{
    QList<Request> out;
    const bool withQuery = pathOrTarget.contains(u'?');
    for (const Request &r : m_requests) {
        if ((withQuery ? r.target() : r.path) == pathOrTarget)
            out << r;
    }
    return out;
}

std::optional<BackOffice::Request> BackOffice::lastRequest(const QString &pathOrTarget) const
{
    const QList<Request> hits = requestsTo(pathOrTarget);
    if (hits.isEmpty())
        return std::nullopt;
    return hits.last();
}

void BackOffice::clear()
{
    m_requests.clear();
    m_uploads.clear();
}

// --- faults -------------------------------------------------------------------------------------

void BackOffice::failNext(const QString &path, const Fault &fault, Method method, int times)
{
    m_faults.append({ path, method, fault, std::max(1, times) });
}

void BackOffice::setFault(const QString &path, const Fault &fault, Method method)
{
    m_faults.append({ path, method, fault, -1 });
}

void BackOffice::clearFault(const QString &path)
{
    m_faults.removeIf([&](const FaultRule &r) { return r.path.compare(path, Qt::CaseInsensitive) == 0; });
}

void BackOffice::clearFaults()
{
    m_faults.clear();
}

bool BackOffice::pathMatches(const QString &rulePath, const Request &request)
{
    if (rulePath == u"*")
        return true;
    const int q = rulePath.indexOf(u'?');
    if (q < 0)
        return rulePath.compare(request.path, Qt::CaseInsensitive) == 0;
    return rulePath.left(q).compare(request.path, Qt::CaseInsensitive) == 0 && rulePath.mid(q + 1) == request.query;
}

std::optional<BackOffice::Fault> BackOffice::takeFault(const Request &request)
{
    // One-shot faults first, in the order they were set; then standing ones.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < m_faults.size(); ++i) {
            FaultRule &rule = m_faults[i];
            if ((pass == 0) != (rule.remaining > 0))
                continue;
            if (rule.method != Method::Any && rule.method != request.method)
                continue;
            if (!pathMatches(rule.path, request))
                continue;
            const Fault f = rule.fault;
            if (rule.remaining > 0 && --rule.remaining == 0)
                m_faults.removeAt(i);
            return f;
        }
    }
    return std::nullopt;
}

void BackOffice::route(const QString &path, Handler handler, Method method)
{
    m_routes.prepend({ path, method, std::move(handler) });
}

void BackOffice::setProcedure(const QString &name, Procedure procedure)
{
    m_procedures[name.toLower()] = std::move(procedure);
}

void BackOffice::setProcedure(const QString &name, const Json &reply)
{
    setProcedure(name, [reply](const QString &) {
        if (reply.is_string())
            return Reply::text(QByteArray::fromStdString(reply.get<std::string>()));
        return Reply::json(reply);
    });
}

void BackOffice::removeProcedure(const QString &name)
{
    m_procedures.erase(name.toLower());
}

// --- dispatch -----------------------------------------------------------------------------------

void BackOffice::handle(const Request &request, std::function<void(const Reply &)> respond, std::function<void()> drop)
{
    m_requests.append(request);
    Q_EMIT requestReceived(request);

    const std::optional<Fault> fault = takeFault(request);
    if (!fault && m_repliesFrozen && request.method == Method::Get) {
        const QByteArray target = request.rawPath + '?' + request.rawQuery;
        auto it = m_frozenReplies.find(target);
        if (it == m_frozenReplies.end())
            it = m_frozenReplies.emplace(target, answer(request)).first;
        respond(it->second);
        return;
    }
    if (!fault) {
        respond(answer(request));
        return;
    }
    switch (fault->kind) {
    case Fault::Kind::Status:
        respond({ fault->status, fault->body, "application/json; charset=utf-8" });
        break;
    case Fault::Kind::MalformedJson:
        respond({ fault->status, QByteArrayLiteral("{\"value\": [{\"id\": 1,"), "application/json; charset=utf-8" });
        break;
    case Fault::Kind::Drop:
        drop();
        break;
    case Fault::Kind::KeepThenDrop:
        answer(request);
        drop();
        break;
    case Fault::Kind::Delay: {
        const Reply reply = answer(request);
        QTimer::singleShot(fault->delayMs, this, [respond, reply]() { respond(reply); });
        break;
    }
    }
}

void BackOffice::setRepliesFrozen(bool frozen)
{
    m_repliesFrozen = frozen;
    m_frozenReplies.clear();
}

BackOffice::Reply BackOffice::answer(const Request &request)
{
    try {
        for (const Route &r : m_routes) {
            if ((r.method == Method::Any || r.method == request.method) && pathMatches(r.path, request))
                return r.handler(request);
        }
        return builtIn(request);
    } catch (const odata::QueryError &e) {
        return Reply::message(QString::fromUtf8(e.what()), 400);
    } catch (const nlohmann::json::exception &e) {
        return Reply::message(QString::fromUtf8(e.what()), 400);
    } catch (const std::exception &e) {
        return Reply::message(QString::fromUtf8(e.what()), 500);
    }
}

BackOffice::Reply BackOffice::builtIn(const Request &request)
{
    const QString p = request.path;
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
            Json outlets = configData(QStringLiteral("outlet_config"));
            bool found = false;
            if (outlets.is_array()) {
                for (Json &o : outlets) {
                    if (!o.contains("stations") || !o["stations"].is_array())
                        continue;
                    for (Json &s : o["stations"]) {
                        if (s.contains("id")
                            && EntityStore::text(s["id"]).compare(stationId, Qt::CaseInsensitive) == 0) {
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
            m_uploads.append(name);
            return Reply::json(true);
        }
        if (lp == u"backupdatabase" || lp == u"sendsyncrequest" || lp == u"sendsyncremotedatarequest"
            || lp == u"printrequest" || lp == u"updatetable")
            return Reply::json(true);
        if (lp == u"terminalposprintrequest") {
            Json j = Json::object();
            j["file_data"] = m_printImage.toBase64().toStdString();
            return Reply::json(j);
        }
        if (lp == u"configdata") {
            const Json body = request.json();
            if (!body.is_object() || !body.contains("config_type") || !body["config_type"].is_string())
                return Reply::message(QStringLiteral("bad_request"), 400);
            const QString type = EntityStore::text(body["config_type"]);
            Json &rows = m_store.rows(QStringLiteral("ConfigData"));
            for (Json &row : rows) {
                if (EntityStore::text(row.value("config_type", Json(nullptr))) == type) {
                    row["data"] = body.value("data", Json(nullptr));
                    row["note"] = body.value("note", Json(nullptr));
                    return Reply::json(row);
                }
            }
            Json row = body;
            if (!row.contains("id") || EntityStore::isEmptyId(row["id"]))
                row["id"] = toStd(EntityStore::newId());
            rows.push_back(row);
            return Reply::json(row);
        }
        if (lp.startsWith(u"sale/updateguestcover/")) {
            const QStringList parts = p.split(u'/');
            bool ok = false;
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
        if (lp.startsWith(u"sale/cancelprintbill/")) {
            Json &sales = m_store.rows(QStringLiteral("Sale"));
            for (Json &s : sales) {
                if (EntityStore::text(s.value("id", Json(nullptr))).compare(lastSegment(p), Qt::CaseInsensitive) == 0) {
                    s["is_print_invoice"] = false;
                    s["status_id"] = 1;
                    return Reply::json(true);
                }
            }
            return Reply::message(QStringLiteral("not_found"), 404);
        }
        if (lp == u"couponvoucher/refund") {
            coupon_voucher_refund::Refund refund;
            refund.voucherId = request.queryItem(QStringLiteral("id"));
            refund.workingDayId = request.queryItem(QStringLiteral("rf_wd_id"));
            refund.cashierShiftId = request.queryItem(QStringLiteral("rf_cs_id"));
            refund.cashDrawerId = request.queryItem(QStringLiteral("rf_cd_id"));
            refund.amount = request.queryItem(QStringLiteral("amount")).toDouble();
            if (const auto failure = coupon_voucher_refund::apply(m_store, refund))
                return Reply::message(failure->message, failure->status);
            return Reply::json(true);
        }
    }
    return entityWrite(request, p);
}

BackOffice::Reply BackOffice::entityRead(const Request &request, const QString &path)
{
    const odata::QueryOptions options = odata::parseQuery(odata::splitQuery(request.rawQuery));
    // Split before decoding, so that an encoded "/" in a code stays inside its segment.
    QStringList parts;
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
        return Reply::json(m_store.query(path, options));
    }
    return Reply::message(QStringLiteral("not_found"), 404);
}

QString BackOffice::nextSaleStamp()
{
    // Never the same twice, even for two saves within one millisecond.
    QDateTime stamp = QDateTime::currentDateTimeUtc();
    if (m_lastSaleStamp.isValid() && stamp <= m_lastSaleStamp)
        stamp = m_lastSaleStamp.addMSecs(1);
    m_lastSaleStamp = stamp;
    return stamp.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

BackOffice::Reply BackOffice::entityWrite(const Request &request, const QString &path)
{
    const QStringList parts = path.split(u'/');
    const QString action = parts.value(1).toLower();
    const Json body = request.json();

    if (request.method == Method::Post || request.method == Method::Put) {
        if (parts.size() == 2 && action == u"save") {
            if (!body.is_object())
                return Reply::message(QStringLiteral("bad_request"), 400);
            // A real server stamps every save of a bill, so a station can tell that its copy is stale.
            if (parts[0].compare(QLatin1String("Sale"), Qt::CaseInsensitive) == 0) {
                Json stamped = body;
                stamped["last_modified_date"] = nextSaleStamp().toStdString();
                return Reply::json(m_store.save(parts[0], std::move(stamped)));
            }
            return Reply::json(m_store.save(parts[0], body));
        }
        if (parts.size() == 2 && action == u"multiple") {
            if (!body.is_array())
                return Reply::message(QStringLiteral("bad_request"), 400);
            Json saved = Json::array();
            for (const Json &item : body) {
                if (!item.is_object())
                    return Reply::message(QStringLiteral("bad_request"), 400);
                saved.push_back(m_store.save(parts[0], item));
            }
            return Reply::json(saved);
        }
        if (action == u"delete") {
            if (parts.size() == 3) {
                if (!m_store.markDeleted(parts[0], parts[2]))
                    return Reply::message(QStringLiteral("not_found"), 404);
                return Reply::json(true);
            }
            if (parts.size() == 2 && body.is_object()) {
                if (body.contains("ids")) {
                    m_store.remove(parts[0], EntityStore::text(body["ids"]).split(u',', Qt::SkipEmptyParts));
                    return Reply::json(true);
                }
                if (body.contains("id")) {
                    Json record = body;
                    record["is_deleted"] = true;
                    if (!m_store.findById(parts[0], EntityStore::text(record["id"])))
                        return Reply::message(QStringLiteral("not_found"), 404);
                    m_store.save(parts[0], record);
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

BackOffice::Reply BackOffice::getData(const Request &request)
{
    const Json body = request.json();
    if (!body.is_object() || !body.contains("procedure_name") || !body["procedure_name"].is_string())
        return Reply::message(QStringLiteral("procedure_name is required"), 400);
    const QString name = EntityStore::text(body["procedure_name"]);
    const QString parameter
        = body.contains("procedure_parameter") ? EntityStore::text(body["procedure_parameter"]) : QString();
    auto it = m_procedures.find(name.toLower());
    if (it == m_procedures.end())
        return Reply::message(QStringLiteral("Could not find stored procedure '%1'.").arg(name), 500);
    return it->second(parameter);
}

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
        if (!day || sameDrawer)
            day = d;
        if (sameDrawer)
            break;
    }
    if (!day) {
        Json d = proposedDay;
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
        if (EntityStore::text(s.value("working_day_id", Json(nullptr))).compare(dayId, Qt::CaseInsensitive) == 0) {
            shift = s;
            break;
        }
    }
    if (!shift) {
        Json s = proposedShift;
        s["id"] = nullptr;
        s["working_day_id"] = toStd(dayId);
        s["is_closed"] = false;
        s["closed_by"] = nullptr;
        s["closed_date"] = nullptr;
        shift = m_store.save(QStringLiteral("CashierShift"), s);
    }
    Json reply = Json::object();
    reply["working_day"] = m_store.shape(QStringLiteral("WorkingDay"), *day, {});
    reply["cashier_shift"] = m_store.shape(QStringLiteral("CashierShift"), *shift, {});
    return Reply::json(reply);
}

// --- data ---------------------------------------------------------------------------------------

void BackOffice::loadFixtures(bool demo)
{
    m_store.clear();
    m_procedures.clear();

    using Relation = EntityStore::Relation;
    const auto rel = [this](const char *entity, const char *nav, Relation r) {
        m_store.addRelation(QLatin1String(entity), QLatin1String(nav), r);
    };
    rel("WorkingDay", "cashier_shifts", { QStringLiteral("CashierShift"), "id", "working_day_id", true });
    rel("WorkingDay", "cash_drawer_amounts", { QStringLiteral("CashDrawerAmount"), "id", "working_day_id", true });
    rel("Sale", "customer", { QStringLiteral("Customer"), "customer_id", "id", false });
    rel("Sale", "cashier_shift", { QStringLiteral("CashierShift"), "cashier_shift_id", "id", false });
    rel("Sale", "sale_status", { QStringLiteral("SaleStatus"), "status_id", "id", false });
    rel("SaleProduct", "sale", { QStringLiteral("Sale"), "sale_id", "id", false });
    rel("Customer", "customer_cards", { QStringLiteral("CustomerCard"), "id", "customer_id", true });
    rel("CustomerCard", "customer", { QStringLiteral("Customer"), "customer_id", "id", false });
    rel("CouponVoucher", "coupon_vouchers",
        { QStringLiteral("CouponVoucherTransaction"), "id", "coupon_voucher_id", true });
    rel("CouponVoucherTransaction", "coupon_voucher",
        { QStringLiteral("CouponVoucher"), "coupon_voucher_id", "id", false });
    rel("ProductMenu", "product", { QStringLiteral("Product"), "product_id", "id", false });

    QStringList folders { QStringLiteral(":/backoffice/fixtures") };
    if (demo)
        folders << QStringLiteral(":/backoffice/fixtures/demo");

    for (const QString &folder : folders) {
        const QDir configDir(folder + QStringLiteral("/config"));
        for (const QString &file : configDir.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name)) {
            Json data = readJsonFile(configDir.filePath(file));
            textifyJsonFields(data);
            setConfigData(QFileInfo(file).completeBaseName(), data);
        }
        const QDir entityDir(folder + QStringLiteral("/entities"));
        for (const QString &file : entityDir.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name)) {
            Json rows = readJsonFile(entityDir.filePath(file));
            if (!rows.is_array())
                qFatal("back office: fixture %s must hold a list", qPrintable(file));
            textifyJsonFields(rows);
            Json &target = m_store.rows(QFileInfo(file).completeBaseName());
            for (Json &row : rows)
                target.push_back(std::move(row));
        }
        const QString procedures = folder + QStringLiteral("/procedures.json");
        if (QFile::exists(procedures)) {
            const Json all = readJsonFile(procedures);
            for (const auto &[name, reply] : all.items())
                setProcedure(toQ(name), reply);
        }
    }

    // The cash-drawer statement follows the movements stored since, so an added or deleted movement
    // shows in the next read. The fixture keeps only the rows the server derives from sales.
    {
        const QString name = QStringLiteral("sp_get_cash_drawer_amount_info");
        Json derived = Json::array();
        if (auto it = m_procedures.find(name.toLower()); it != m_procedures.end()) {
            const Reply fixed = it->second(QString());
            derived = Json::parse(fixed.body.toStdString(), nullptr, false);
        }
        setProcedure(name, [this, derived](const QString &parameter) {
            return Reply::json(cash_drawer_statement::answer(m_store, configData(QStringLiteral("currency")), derived,
                QString::fromLatin1(backoffice::kWorkingDayId), parameter));
        });
    }

    // A pending merge is saved only while both bills are as the terminal read them.
    setProcedure(QStringLiteral("sp_check_bill_closed"), [this](const QString &parameter) {
        return Reply::text(bill_closed_check::answer(m_store, parameter).toUtf8());
    });

    if (demo) {
        // The demo opens on today's working day, so the terminal does not ask to close an old one.
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        for (const char *entity : { "WorkingDay", "CashierShift", "CashDrawerAmount" }) {
            for (Json &row : m_store.rows(QLatin1String(entity))) {
                for (const char *field : { "created_date", "working_date", "last_modified_date" }) {
                    auto it = row.find(field);
                    if (it != row.end() && it->is_string() && it->get<std::string>().size() >= 10)
                        *it = today + it->get<std::string>().substr(10);
                }
            }
        }
    }

    QFile image(QStringLiteral(":/backoffice/fixtures/print_image.png"));
    if (image.open(QIODevice::ReadOnly))
        m_printImage = image.readAll();
    // Pictures of branches, tables and products: a soft warm picture, like a room photo out of focus.
    QFile photo(QStringLiteral(":/backoffice/fixtures/photo.png"));
    if (photo.open(QIODevice::ReadOnly))
        m_photo = photo.readAll();
}

void BackOffice::loadOpenBills()
{
    Json rows = readJsonFile(QStringLiteral(":/backoffice/fixtures/open_bills/Sale.json"));
    if (!rows.is_array())
        qFatal("back office: the open bills fixture must hold a list");
    textifyJsonFields(rows);
    Json &sales = m_store.rows(QStringLiteral("Sale"));
    for (Json &row : rows)
        sales.push_back(std::move(row));
}

void BackOffice::loadParkedSales()
{
    Json rows = readJsonFile(QStringLiteral(":/backoffice/fixtures/park_items/Sale.json"));
    if (!rows.is_array())
        qFatal("back office: the parked sales fixture must hold a list");
    textifyJsonFields(rows);
    Json &sales = m_store.rows(QStringLiteral("Sale"));
    for (Json &row : rows)
        sales.push_back(std::move(row));
}

BackOffice::Json BackOffice::configData(const QString &configType) const
{
    const Json *rows = m_store.rowsIfAny(QStringLiteral("ConfigData"));
    if (!rows)
        return nullptr;
    for (const Json &row : *rows) {
        if (EntityStore::text(row.value("config_type", Json(nullptr))) != configType)
            continue;
        const Json &data = row.value("data", Json(nullptr));
        if (!data.is_string())
            return data;
        Json parsed = Json::parse(data.get<std::string>(), nullptr, false);
        return parsed.is_discarded() ? data : parsed;
    }
    return nullptr;
}

void BackOffice::setConfigData(const QString &configType, const Json &data)
{
    const Json text = data.is_string() ? data : Json(data.dump());
    Json &rows = m_store.rows(QStringLiteral("ConfigData"));
    for (Json &row : rows) {
        if (EntityStore::text(row.value("config_type", Json(nullptr))) == configType) {
            row["data"] = text;
            return;
        }
    }
    // Fixed ids, so a run of the fixtures always gives the same rows.
    const int n = int(rows.size()) + 1;
    Json row = Json::object();
    row["id"] = QStringLiteral("cf%1-0000-4000-8000-%2")
                    .arg(n, 6, 10, QLatin1Char('0'))
                    .arg(n, 12, 10, QLatin1Char('0'))
                    .toStdString();
    row["data"] = text;
    row["config_type"] = toStd(configType);
    row["note"] = nullptr;
    rows.push_back(std::move(row));
}

void BackOffice::removeConfigRow(const QString &configType)
{
    Json &rows = m_store.rows(QStringLiteral("ConfigData"));
    Json kept = Json::array();
    for (Json &row : rows) {
        if (EntityStore::text(row.value("config_type", Json(nullptr))) != configType)
            kept.push_back(std::move(row));
    }
    rows = std::move(kept);
}

std::optional<QString> BackOffice::setting(int id) const
{
    const Json settings = configData(QStringLiteral("setting"));
    if (!settings.is_array())
        return std::nullopt;
    for (const Json &s : settings) {
        if (s.value("id", Json(nullptr)) == Json(id)) {
            const Json &v = s.value("setting_value", Json(nullptr));
            if (v.is_null())
                return std::nullopt;
            return EntityStore::text(v);
        }
    }
    return std::nullopt;
}

void BackOffice::setSetting(int id, const QString &value)
{
    Json settings = configData(QStringLiteral("setting"));
    if (!settings.is_array())
        settings = Json::array();
    for (Json &s : settings) {
        if (s.value("id", Json(nullptr)) == Json(id)) {
            s["setting_value"] = toStd(value);
            setConfigData(QStringLiteral("setting"), settings);
            return;
        }
    }
    Json s = Json::object();
    s["id"] = id;
    s["setting_title"] = toStd(QStringLiteral("Setting %1").arg(id));
    s["setting_value"] = toStd(value);
    s["setting_description"] = nullptr;
    s["status"] = true;
    settings.push_back(std::move(s));
    setConfigData(QStringLiteral("setting"), settings);
}

void BackOffice::removeSetting(int id)
{
    Json settings = configData(QStringLiteral("setting"));
    if (!settings.is_array())
        return;
    Json kept = Json::array();
    for (Json &s : settings) {
        if (s.value("id", Json(nullptr)) != Json(id))
            kept.push_back(std::move(s));
    }
    setConfigData(QStringLiteral("setting"), kept);
}

QStringList BackOffice::features() const
{
    QStringList out;
    const Json rows = configData(QStringLiteral("system_feature"));
    if (rows.is_array()) {
        for (const Json &f : rows)
            out << EntityStore::text(f.value("feature_code", Json(nullptr)));
    }
    return out;
}

void BackOffice::setFeature(const QString &code, bool on)
{
    Json rows = configData(QStringLiteral("system_feature"));
    if (!rows.is_array())
        rows = Json::array();
    Json kept = Json::array();
    for (Json &f : rows) {
        if (EntityStore::text(f.value("feature_code", Json(nullptr))) != code)
            kept.push_back(std::move(f));
    }
    if (on) {
        Json f = Json::object();
        f["feature_code"] = toStd(code);
        kept.push_back(std::move(f));
    }
    setConfigData(QStringLiteral("system_feature"), kept);
}

BackOffice::Json BackOffice::machineSetting(const QString &stationId) const
{
    QString outletId;
    const Json outlets = configData(QStringLiteral("outlet_config"));
    if (outlets.is_array()) {
        for (const Json &o : outlets) {
            if (!o.contains("stations") || !o["stations"].is_array())
                continue;
            for (const Json &s : o["stations"]) {
                if (EntityStore::text(s.value("id", Json(nullptr))).compare(stationId, Qt::CaseInsensitive) == 0)
                    outletId = EntityStore::text(o.value("id", Json(nullptr)));
            }
        }
    }
    Json j = Json::object();
    j["local_api"] = toStd(baseUrl());
    j["business_branch_id"] = backoffice::kBusinessBranchId;
    j["station_id"] = toStd(stationId);
    j["outlet_id"] = toStd(outletId);
    return j;
}
