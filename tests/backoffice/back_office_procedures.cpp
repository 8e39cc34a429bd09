// Stored procedures: what a test sets and what "GetData" answers with them.

#include "back_office.h"

#include "cash_drawer_statement.h"
#include "list_summaries.h"
#include "sale_summaries.h"

#include <QDate>

// Keeps a table from lower-cased procedure names to callables and answers a "GetData" post by
// running the entry found on the request's parameter text. A fixed reply is wrapped in a callable
// too, so getData has one path for both kinds. The summary procedures go into the same table, so a
// later setProcedure under one of their names replaces it. They read the store and build their
// configuration when called, not when registered, so rows and settings changed in between show in
// the answer.
void BackOffice::setProcedure(const QString &name, Procedure procedure)
{
    m_procedures[name.toLower()] = std::move(procedure);
}

void BackOffice::setProcedure(const QString &name, const Json &reply)
{
    // The lambda holds its own copy of the reply, so the caller's value may go away after this
    // call. The parameter is ignored.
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

BackOffice::Reply BackOffice::getData(const Request &request)
{
    const Json body = request.json();
    if (!body.is_object() || !body.contains("procedure_name") || !body["procedure_name"].is_string())
        return Reply::message(QStringLiteral("procedure_name is required"), 400);
    const QString name = EntityStore::text(body["procedure_name"]);
    const QString parameter
        = body.contains("procedure_parameter") ? EntityStore::text(body["procedure_parameter"]) : QString();
    // Lower-cased as on registration, so the caller's casing does not matter; the error message
    // keeps the spelling that was sent.
    auto it = m_procedures.find(name.toLower());
    if (it == m_procedures.end())
        return Reply::message(QStringLiteral("Could not find stored procedure '%1'.").arg(name), 500);
    return it->second(parameter);
}

// Built afresh on each call. entityWrite also uses it to decide is_foc on a saved bill, so a
// change here affects saves as well as reports.
sale_summaries::Config BackOffice::summaryConfig() const
{
    sale_summaries::Config c;
    const Json currencies = configData(QStringLiteral("currency"));
    if (currencies.is_array())
        c.currencies = currencies;
    // Parsed with exceptions off: text that is not JSON gives a discarded value, which the
    // is_object() test below turns away.
    const Json rule = Json::parse(setting(59).value_or(QString()).toStdString(), nullptr, false);
    const Json types = configData(QStringLiteral("payment_type"));
    for (const Json &type : types.is_array() ? types : Json::array()) {
        // The two tests are independent: a free-of-charge type in the "Cash" group lands in both
        // lists.
        if (type.value("is_foc", false) == true)
            c.focPaymentTypes.push_back(type.value("id", 0));
        if (type.value("payment_type_group", std::string()) == "Cash")
            c.cashPaymentTypes.push_back(type.value("id", 0));
    }
    // An entry is added for each key even without a rule object, so index 0 stays with tax_1_name
    // and index 2 with tax_3_name.
    for (const char *name : { "tax_1_name", "tax_2_name", "tax_3_name" })
        c.taxNames << (rule.is_object() ? EntityStore::text(rule.value(name, Json(nullptr))) : QString());
    return c;
}

void BackOffice::setSummaryProcedures()
{
    using sale_summaries::Period;
    const auto config = [this] { return summaryConfig(); };
    const auto answer = [this](const char *name, std::function<Json(const QString &)> compute) {
        setProcedure(
            QLatin1String(name), [compute](const QString &parameter) { return Reply::json(compute(parameter)); });
    };
    answer("sp_get_close_receipt_summary",
        [this, config](const QString &p) { return sale_summaries::closeReceiptSummary(m_store, config(), p); });
    answer("sp_get_close_working_day_summary", [this, config](const QString &p) {
        return sale_summaries::periodSummary(m_store, config(), Period::WorkingDay, p);
    });
    answer("sp_get_close_cashier_shift_summary", [this, config](const QString &p) {
        return sale_summaries::periodSummary(m_store, config(), Period::CashierShift, p);
    });
    for (const bool foc : { false, true }) {
        for (const Period period : { Period::WorkingDay, Period::CashierShift }) {
            // The second placeholder brings its own underscore: CashierShift with foc gives
            // "sp_get_cashier_shift_foc_sale_product_summary", and without foc no doubled
            // underscore is left.
            const QString name
                = QStringLiteral("sp_get_%1_%2sale_product_summary")
                      .arg(period == Period::WorkingDay ? u"working_day" : u"cashier_shift", foc ? u"foc_" : u"");
            setProcedure(name, [this, config, period, foc](const QString &p) {
                return Reply::json(sale_summaries::saleProductSummary(m_store, config(), period, foc, p));
            });
        }
    }
    answer("sp_get_cash_drawer_amount_info",
        [this, config](const QString &p) { return cash_drawer_statement::answer(m_store, config(), p); });
    answer("sp_get_expense_summary", [this](const QString &p) { return list_summaries::expenseSummary(m_store, p); });
    answer("sp_get_park_remeed_summary", [this](const QString &p) {
        return list_summaries::parkRedeemSummary(m_store, p, QDate::currentDate().toString(Qt::ISODate));
    });
    answer("sp_get_coupon_voucher_summary",
        [this](const QString &p) { return list_summaries::couponVoucherSummary(m_store, p); });
    answer("sp_get_coupon_voucher_deleted_summary",
        [this](const QString &p) { return list_summaries::couponVoucherDeletedSummary(m_store, p); });
}
