// The data: loading the fixtures and reading or changing configuration rows, settings and features.

#include "back_office.h"

#include "bill_closed_check.h"
#include "demo_day.h"
#include "fixture_ids.h"
#include "std_text.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

using std_text::toQ;
using std_text::toStd;
using Json = nlohmann::ordered_json;

// Keys whose value is JSON kept as text. Fixture files may write these as structured JSON for
// readability; they are turned into text on load so the wire carries strings, as the real server does.
const char *const kJsonTextKeys[]
    = { "permission_options", "prices", "product_tax_value", "room_numbers", "setting_value",
          "currency_exchange_rate_data", "payment_data", "sale_product_data", "pos_invoice", "sale_payments_text" };

// Walks objects and lists to any depth and changes the value in place. A listed key that holds
// structure becomes its compact text: {"prices":[{"price":2}]} turns into
// {"prices":"[{\"price\":2}]"}. What lies inside such a value is not walked separately, so a
// listed key nested in another stays structured within the outer text.
void textifyJsonFields(Json &v)
{
    if (v.is_object()) {
        for (auto &[k, child] : v.items()) {
            const bool textKey = std::any_of(
                std::begin(kJsonTextKeys), std::end(kJsonTextKeys), [&](const char *key) { return k == key; });
            // Text and null are kept as they are. Dumping a string again would wrap it in a second
            // pair of quotes, and dumping null would store the word "null" instead of no value.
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

// A fixture that cannot be opened or parsed ends the process through qFatal, so a test never runs
// on data that is only partly there.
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

} // namespace

// --- data ---------------------------------------------------------------------------------------

void BackOffice::loadFixtures(bool demo, const QDateTime &demoStart)
{
    // Procedures that a test set itself go too, and the built-in ones are registered again further
    // down. Routes, faults and recorded requests are not touched here.
    m_store.clear();
    m_procedures.clear();

    using Relation = EntityStore::Relation;
    // Each relation gives the target entity, the key on the row itself, the key it must equal on
    // the target, and true when the link runs from the row's id to many target rows. A working
    // day's "id" matched against "working_day_id", for instance, gives a list of shifts.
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
    // The navigation name is the plural of the voucher itself, but it leads to the voucher's
    // transactions.
    rel("CouponVoucher", "coupon_vouchers",
        { QStringLiteral("CouponVoucherTransaction"), "id", "coupon_voucher_id", true });
    rel("CouponVoucherTransaction", "coupon_voucher",
        { QStringLiteral("CouponVoucher"), "coupon_voucher_id", "id", false });
    rel("ProductMenu", "product", { QStringLiteral("Product"), "product_id", "id", false });

    QStringList folders { QStringLiteral(":/backoffice/fixtures") };
    if (demo)
        folders << QStringLiteral(":/backoffice/fixtures/demo");

    // Order matters: the demo folder comes second. Its config files replace the whole row of the
    // same name, while its entity rows are added after the basic ones without any check for equal
    // ids.
    for (const QString &folder : folders) {
        const QDir configDir(folder + QStringLiteral("/config"));
        // Sorting by name fixes the order in which rows are added, and setConfigData() numbers new
        // rows by that order, so the ids stay the same from run to run.
        for (const QString &file : configDir.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name)) {
            Json data = readJsonFile(configDir.filePath(file));
            // The inner fields become text first and setConfigData() then dumps the whole file, so
            // a structured "setting_value" ends up as text within text. configData() undoes only
            // the outer layer.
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
    }

    // Must follow the clearing of the procedures above, or these would be lost again.
    setSummaryProcedures();

    // A pending merge is saved only while both bills are as the terminal read them.
    setProcedure(QStringLiteral("sp_check_bill_closed"), [this](const QString &parameter) {
        // The store is read when the procedure is called, not now, so the answer reflects the
        // bills as they stand after any change a test or the terminal has made.
        return Reply::text(bill_closed_check::answer(m_store, parameter).toUtf8());
    });
    setProcedure(QStringLiteral("sp_cancel_print_bill_by_table"),
        [this](const QString &parameter) { return cancelPrintByTable(parameter); });

    // Runs after both folders are loaded, because it measures the span of all the day's rows
    // before moving them.
    if (demo)
        seedDemoDay(demoStart.isValid() ? demoStart : QDateTime::currentDateTime());

    // Unlike a JSON fixture, a picture that cannot be opened is no fatal error: the bytes held
    // before simply stay.
    QFile image(QStringLiteral(":/backoffice/fixtures/print_image.png"));
    if (image.open(QIODevice::ReadOnly))
        m_printImage = image.readAll();
    // Pictures of branches, tables and products: a soft warm picture, like a room photo out of focus.
    QFile photo(QStringLiteral(":/backoffice/fixtures/photo.png"));
    if (photo.open(QIODevice::ReadOnly))
        m_photo = photo.readAll();
}

// The demo opens on the working day it starts on, so the terminal does not ask to close an old one, and the day's
// moments (its opening, the shift's, the movements) stand in order before the start.
void BackOffice::seedDemoDay(const QDateTime &start)
{
    static const char *const kEntities[] = { "WorkingDay", "CashierShift", "CashDrawerAmount" };
    static const char *const kFields[] = { "created_date", "working_date", "last_modified_date" };
    const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    // Only text in this full format counts as a moment. Null, a missing field or a bare
    // "2024-06-01" gives an invalid one, which both passes below skip.
    const auto momentOf = [&](const Json &value) {
        return value.is_string() ? QDateTime::fromString(toQ(value.get<std::string>()), format) : QDateTime();
    };
    // The first pass only finds the earliest and latest moment over the three entities together,
    // so that all of them are placed against one common span.
    QDateTime first;
    QDateTime last;
    for (const char *entity : kEntities) {
        for (const Json &row : m_store.rows(QLatin1String(entity))) {
            for (const char *field : kFields) {
                const QDateTime at = momentOf(row.value(field, Json()));
                if (!at.isValid())
                    continue;
                if (!first.isValid() || at < first)
                    first = at;
                if (!last.isValid() || at > last)
                    last = at;
            }
        }
    }
    // The second pass rewrites the moments. It cannot be merged with the first, since every
    // placement needs the final span, and a moment already moved would distort it.
    for (const char *entity : kEntities) {
        for (Json &row : m_store.rows(QLatin1String(entity))) {
            for (const char *field : kFields) {
                auto it = row.find(field);
                const QDateTime at = it != row.end() ? momentOf(*it) : QDateTime();
                if (at.isValid())
                    *it = toStd(demo_day::place(at, first, last, start).toString(format));
            }
        }
    }
}

// Adds to the sales held without looking for equal ids, so a second call before the next
// loadFixtures() holds each of these bills twice.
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

// Adds its rows as loadOpenBills() does, and the two sets can be held together.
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

// Gives a copy, so a change to it reaches the store only through setConfigData(). The first row of
// the type counts.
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
        // Parsing without exceptions lets plain text come back as it was stored. Text that happens
        // to be JSON is decoded, though: a row set to the string "12" reads back as the number 12.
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
    // The row's position fills both ends of the id, padded with zeros: the seventh row gets
    // "cf000007-0000-4000-8000-000000000007".
    row["id"] = QStringLiteral("cf%1-0000-4000-8000-%2")
                    .arg(n, 6, 10, QLatin1Char('0'))
                    .arg(n, 12, 10, QLatin1Char('0'))
                    .toStdString();
    row["data"] = text;
    row["config_type"] = toStd(configType);
    row["note"] = nullptr;
    rows.push_back(std::move(row));
}

// Drops every row of the type, and changes nothing when there is none.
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

// Gives nullopt when the settings row, the id or its value is missing, or the value is null. The
// id must be stored as a number to match.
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

// All settings share one configuration row, so the list is decoded, changed and written back
// whole.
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
    // An unknown id gets a complete entry with a made-up title, such as "Setting 7" for id 7, and
    // is switched on.
    Json s = Json::object();
    s["id"] = id;
    s["setting_title"] = toStd(QStringLiteral("Setting %1").arg(id));
    s["setting_value"] = toStd(value);
    s["setting_description"] = nullptr;
    s["status"] = true;
    settings.push_back(std::move(s));
    setConfigData(QStringLiteral("setting"), settings);
}

// Without a list of settings it returns early, so no empty configuration row is created.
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

// The code's old entry is always taken out first, so switching a feature on twice still lists it
// once. It then stands last and holds nothing but its code.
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

// Looks up the outlet that holds the station, ignoring letter case in the id. An unknown station
// still gets a setting, with an empty outlet id.
BackOffice::Json BackOffice::machineSetting(const QString &stationId) const
{
    QString outletId;
    const Json outlets = configData(QStringLiteral("outlet_config"));
    if (outlets.is_array()) {
        for (const Json &o : outlets) {
            // The check for the key has to come first: reading a missing key of a const object
            // with [] is undefined in nlohmann::json.
            if (!o.contains("stations") || !o["stations"].is_array())
                continue;
            for (const Json &s : o["stations"]) {
                if (EntityStore::text(s.value("id", Json(nullptr))).compare(stationId, Qt::CaseInsensitive) == 0)
                    outletId = EntityStore::text(o.value("id", Json(nullptr)));
            }
        }
    }
    Json j = Json::object();
    // Carries the server's address at the time of the call, so listen() has to come before this
    // for the port to be the real one.
    j["local_api"] = toStd(baseUrl());
    j["business_branch_id"] = backoffice::kBusinessBranchId;
    j["station_id"] = toStd(stationId);
    j["outlet_id"] = toStd(outletId);
    return j;
}
