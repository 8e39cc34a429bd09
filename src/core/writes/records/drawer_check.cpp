#include "core/writes/records/drawer_check.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/writes/post_match.h"
#include "core/writes/unsettled_earlier.h"

#include <algorithm>

namespace drawer_check {

namespace {

bool sameId(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString text(const std::optional<QString> &t)
{
    return t.value_or(QString());
}

// "Cash In" is told as the key "cash_in" is.
QString labelOf(const std::optional<QString> &type)
{
    return text(type).toLower().replace(u' ', u'_');
}

const CashDrawerAmountInfoModel *rowOf(const Rows &rows, const QString &id)
{
    const auto it = std::find_if(
        rows.begin(), rows.end(), [&id](const CashDrawerAmountInfoModel &row) { return sameId(text(row.id), id); });
    return it == rows.end() ? nullptr : &*it;
}

std::vector<QString> idsOf(const Json &context)
{
    std::vector<QString> out;
    if (const auto it = context.find("before"); it != context.end() && it->is_array()) {
        for (const Json &id : *it) {
            if (id.is_string())
                out.push_back(json::str(id.get<std::string>()));
        }
    }
    return out;
}

} // namespace

record_write::Write<CashDrawerAmountInfoModel> movementWrite(const QString &title, const CashDrawerAmountModel &sent,
    const QString &formKey, const std::vector<QString> &before, const std::optional<CashDrawerAmountInfoModel> &listed,
    std::shared_ptr<std::optional<CashDrawerAmountInfoModel>> fresh)
{
    auto w = record_write::Write<CashDrawerAmountInfoModel>::of(title, QString::fromUtf16(kMovementKind),
        record_write::keyOf(sent.id, formKey), QStringLiteral("CashDrawerAmount/Save"));
    w.body = json::dump(sent.toJson());
    Json ids = Json::array();
    for (const QString &id : before)
        ids.push_back(json::write(id));
    w.context["before"] = ids;
    w.label = labelOf(sent.transaction_type_name);
    w.amount = App::currencyFormat(sent.currency_id.value_or(0), sent.amount);
    w.check = findKept;
    // A new movement's answer carries the amount, currency and creator this station set.
    w.answer = record_write::identifiedBy<CashDrawerAmountInfoModel>(
        sent.id, [sent](const CashDrawerAmountInfoModel &answered) {
            return answered.amount && sent.amount && post_match::sameAmount(*answered.amount, *sent.amount, sent.format)
                && answered.currency_id == sent.currency_id && text(answered.created_by) == text(sent.created_by);
        });
    w.reads = record_write::Reads::intoPeriod();
    if (listed && !uuid::isEmpty(text(sent.id)))
        w.reads = std::move(w.reads).then([listed = *listed, fresh] { return readFresh(listed, fresh); });
    w.others = [](const unsettled::Post &) { return true; };
    return w;
}

record_write::Write<CashDrawerAmountInfoModel> deleteWrite(
    const QString &title, const CashDrawerAmountInfoModel &record, const CashDrawerAmountInfoModel &listed)
{
    auto w = record_write::Write<CashDrawerAmountInfoModel>::of(
        title, QString::fromUtf16(kDeleteKind), text(record.id).toLower(), QStringLiteral("CashDrawerAmount/delete"));
    w.body = json::dump(record.toJson());
    w.label = QStringLiteral("delete");
    w.amount
        = translate(labelOf(record.title)) + u' ' + App::currencyFormat(record.currency_id.value_or(0), record.amount);
    w.check = findDeleted;
    w.answer = record_write::answersTrue(record);
    w.reads = record_write::Reads::ofRecord(
        [listed] { return readFresh(listed, std::make_shared<std::optional<CashDrawerAmountInfoModel>>()); });
    return w;
}

QCoro::Task<SaleFreshness> readFresh(
    CashDrawerAmountInfoModel listed, std::shared_ptr<std::optional<CashDrawerAmountInfoModel>> fresh)
{
    auto reading = drawer_statement::readForCheck(
        App::currentWorkingDay.id.value_or(QString()), App::currentCashierShift.id.value_or(QString()));
    const server_read::Answer<Rows> statement = co_await reading;
    if (!statement.read)
        co_return SaleFreshness { SaleFreshness::Kind::ReadFailed, QStringLiteral("error") };
    const CashDrawerAmountInfoModel *now = rowOf(*statement.found, text(listed.id));
    if (!now)
        co_return SaleFreshness { SaleFreshness::Kind::Closed, QStringLiteral("record_was_deleted_on_other_devices") };
    if (fresh)
        *fresh = *now;
    const bool same = post_match::sameAmount(now->amount.value_or(0.0), listed.amount.value_or(0.0), listed.format)
        && now->currency_id == listed.currency_id && text(now->note) == text(listed.note)
        && text(now->cash_deposit_to) == text(listed.cash_deposit_to);
    if (!same)
        co_return SaleFreshness { SaleFreshness::Kind::Changed,
            QStringLiteral("record_was_modified_on_other_devices") };
    co_return SaleFreshness {};
}

std::optional<CashDrawerAmountInfoModel> findMovement(
    const Rows &rows, const CashDrawerAmountModel &sent, const std::vector<QString> &before)
{
    const QString sentId = text(sent.id);
    const bool isNew = uuid::isEmpty(sentId);
    for (const CashDrawerAmountInfoModel &row : rows) {
        const QString id = text(row.id);
        if (id.isEmpty() || uuid::isEmpty(id) || !row.amount || !sent.amount
            || !post_match::sameAmount(*row.amount, *sent.amount, sent.format))
            continue;
        if (!isNew) {
            if (sameId(id, sentId))
                return row;
            continue;
        }
        const bool listedBefore
            = std::any_of(before.begin(), before.end(), [&id](const QString &known) { return sameId(known, id); });
        if (!listedBefore && row.transaction_type == sent.transaction_type_name && row.currency_id == sent.currency_id
            && row.created_by == sent.created_by && post_match::sameMoment(row.created_date, sent.created_date))
            return row;
    }
    return std::nullopt;
}

QCoro::Task<server_read::Answer<CashDrawerAmountInfoModel>> findKept(unsettled::Post post)
{
    using Answer = server_read::Answer<CashDrawerAmountInfoModel>;
    const std::optional<CashDrawerAmountModel> sent = unsettled::bodyAs<CashDrawerAmountModel>(post);
    if (!sent)
        co_return Answer::notThere();
    auto reading = drawer_statement::readForCheck(text(sent->working_day_id), text(sent->cashier_shift_id));
    const server_read::Answer<Rows> statement = co_await reading;
    if (!statement.read)
        co_return Answer::unreadable(statement.failure);
    const std::optional<CashDrawerAmountInfoModel> found = findMovement(*statement.found, *sent, idsOf(post.context));
    co_return found ? Answer::of(*found) : Answer::notThere();
}

QCoro::Task<server_read::Answer<CashDrawerAmountInfoModel>> findDeleted(unsettled::Post post)
{
    using Answer = server_read::Answer<CashDrawerAmountInfoModel>;
    const std::optional<CashDrawerAmountInfoModel> movement = unsettled::bodyAs<CashDrawerAmountInfoModel>(post);
    if (!movement)
        co_return Answer::notThere();
    auto reading = drawer_statement::readForCheck(
        App::currentWorkingDay.id.value_or(QString()), App::currentCashierShift.id.value_or(QString()));
    const server_read::Answer<Rows> statement = co_await reading;
    if (!statement.read)
        co_return Answer::unreadable(statement.failure);
    co_return rowOf(*statement.found, text(movement->id)) ? Answer::notThere() : Answer::of(*movement);
}

record_write::Write<Rows> countWrite(const QString &title, const std::vector<CashDrawerAmountModel> &rows,
    const QString &cashierShiftId, const QString &amount, record_write::Read shiftRead)
{
    Json body = Json::array();
    for (const CashDrawerAmountModel &row : rows)
        body.push_back(row.toJson());
    auto w = record_write::Write<Rows>::of(
        title, QString::fromUtf16(kCountKind), cashierShiftId.toLower(), QStringLiteral("CashDrawerAmount/Multiple"));
    w.body = json::dump(body);
    w.label = QStringLiteral("close_cashier_shift_amount");
    w.amount = amount;
    w.check = findKeptCount;
    // The answer is the rows stored, each with an id and the currency and amount posted, in order.
    w.answer = [rows](const QString &content) -> std::optional<Rows> {
        Rows stored;
        try {
            stored = json::listFromText<CashDrawerAmountInfoModel>(content);
        } catch (const JsonError &) {
            return std::nullopt;
        }
        if (stored.size() != rows.size())
            return std::nullopt;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (uuid::isEmpty(text(stored[i].id)) || stored[i].currency_id != rows[i].currency_id
                || !post_match::sameAmount(stored[i].amount.value_or(0.0), rows[i].amount.value_or(0.0)))
                return std::nullopt;
        }
        return stored;
    };
    w.reads = record_write::Reads::ofRecord(std::move(shiftRead));
    return w;
}

QCoro::Task<server_read::Answer<Rows>> findKeptCount(unsettled::Post post)
{
    using Answer = server_read::Answer<Rows>;
    std::vector<CashDrawerAmountModel> sent;
    try {
        sent = json::listFromText<CashDrawerAmountModel>(post.body);
    } catch (const JsonError &) {
        co_return Answer::notThere();
    }
    if (sent.empty())
        co_return Answer::notThere();
    auto reading
        = drawer_statement::readForCheck(text(sent.front().working_day_id), text(sent.front().cashier_shift_id));
    const server_read::Answer<Rows> statement = co_await reading;
    if (!statement.read)
        co_return Answer::unreadable(statement.failure);
    const Rows counted = drawer_statement::countedRows(*statement.found);
    co_return counted.empty() ? Answer::notThere() : Answer::of(counted);
}

} // namespace drawer_check
