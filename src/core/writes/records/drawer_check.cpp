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

// What a person edits on a movement's dialog, from the body posted or a row of the statement.
struct Edits
{
    double amount = 0.0;
    std::optional<int> currency;
    QString note;
    QString deposit;
    std::optional<QString> format;

    static Edits of(const CashDrawerAmountModel &m)
    {
        return { m.amount.value_or(0.0), m.currency_id, post_match::trimmed(m.note),
            post_match::trimmed(m.cash_deposit_to), m.format };
    }
    static Edits of(const CashDrawerAmountInfoModel &m)
    {
        return { m.amount.value_or(0.0), m.currency_id, post_match::trimmed(m.note),
            post_match::trimmed(m.cash_deposit_to), m.format };
    }
};

const std::vector<post_match::Same<Edits>> &edits()
{
    static const std::vector<post_match::Same<Edits>> fields {
        [](const Edits &a, const Edits &b) { return post_match::sameAmount(a.amount, b.amount, b.format); },
        [](const Edits &a, const Edits &b) { return a.currency == b.currency; },
        [](const Edits &a, const Edits &b) { return a.note == b.note; },
        [](const Edits &a, const Edits &b) { return a.deposit == b.deposit; },
    };
    return fields;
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
    // Texts go as the server stores them.
    CashDrawerAmountModel posted = sent;
    post_match::trim(posted.note);
    post_match::trim(posted.cash_deposit_to);
    w.body = json::dump(posted.toJson());
    Json ids = Json::array();
    for (const QString &id : before)
        ids.push_back(json::write(id));
    w.context["before"] = ids;
    if (listed && !uuid::isEmpty(text(sent.id)))
        w.context[unsettled::kReadBefore] = listed->toJson();
    w.label = labelOf(sent.transaction_type_name);
    w.amount = App::currencyFormat(sent.currency_id.value_or(0), sent.amount);
    w.check = findKept;
    w.readsAsPost = readsAsMovement;
    // The answer is the movement saved: a new one carries what this station set on it as it made it.
    w.answer = [sent](const QString &content) -> std::optional<CashDrawerAmountInfoModel> {
        const std::optional<CashDrawerAmountModel> answered = unsettled::recordOf<CashDrawerAmountModel>(content);
        std::optional<CashDrawerAmountInfoModel> row = unsettled::recordOf<CashDrawerAmountInfoModel>(content);
        if (!answered || !row || uuid::isEmpty(text(answered->id)))
            return std::nullopt;
        const bool isIt = !uuid::isEmpty(text(sent.id))
            ? sameId(text(answered->id), text(sent.id))
            : text(answered->transaction_type_name) == text(sent.transaction_type_name)
                && post_match::sameText(answered->created_by, sent.created_by)
                && post_match::sameMoment(answered->created_date, sent.created_date);
        return isIt ? row : std::nullopt;
    };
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
    w.readsAsPost = [](const unsettled::Post &post) { return unsettled::readsAs<CashDrawerAmountInfoModel>(post); };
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
    if (!post_match::sameIn(Edits::of(*now), Edits::of(listed), edits()))
        co_return SaleFreshness { SaleFreshness::Kind::Changed,
            QStringLiteral("record_was_modified_on_other_devices") };
    co_return SaleFreshness {};
}

bool isMadeAs(const CashDrawerAmountInfoModel &row, const CashDrawerAmountModel &sent)
{
    const QString id = text(row.id);
    return !id.isEmpty() && !uuid::isEmpty(id) && text(row.transaction_type) == text(sent.transaction_type_name)
        && post_match::sameText(row.created_by, sent.created_by)
        && post_match::sameMoment(row.created_date, sent.created_date);
}

bool typedSince(const CashDrawerAmountModel &posted, const CashDrawerAmountInfoModel &form)
{
    return !post_match::sameIn(Edits::of(posted), Edits::of(form), edits());
}

bool readsAsMovement(const unsettled::Post &post)
{
    return unsettled::readsAs<CashDrawerAmountModel>(post);
}

std::optional<CashDrawerAmountInfoModel> findMovement(const Rows &rows, const CashDrawerAmountModel &sent,
    const std::vector<QString> &before, const std::optional<CashDrawerAmountInfoModel> &read)
{
    const QString sentId = text(sent.id);
    if (!uuid::isEmpty(sentId)) {
        const CashDrawerAmountInfoModel *row = rowOf(rows, sentId);
        if (!row)
            return std::nullopt;
        // Every field the edit changed against the row it was made from (without it, every field posted).
        const Edits held = Edits::of(*row);
        const Edits posted = Edits::of(sent);
        const bool holds = read ? post_match::holdsChanges(held, posted, Edits::of(*read), edits())
                                : post_match::sameIn(held, posted, edits());
        return holds ? std::optional<CashDrawerAmountInfoModel>(*row) : std::nullopt;
    }
    for (const CashDrawerAmountInfoModel &row : rows) {
        const QString id = text(row.id);
        const bool listedBefore
            = std::any_of(before.begin(), before.end(), [&id](const QString &known) { return sameId(known, id); });
        if (!listedBefore && isMadeAs(row, sent))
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
    const std::optional<CashDrawerAmountInfoModel> found = findMovement(*statement.found, *sent, idsOf(post.context),
        unsettled::contextAs<CashDrawerAmountInfoModel>(post, unsettled::kReadBefore));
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
    const QString &key, const QString &amount, record_write::Read shiftRead)
{
    Json body = Json::array();
    for (const CashDrawerAmountModel &row : rows)
        body.push_back(row.toJson());
    auto w = record_write::Write<Rows>::of(
        title, QString::fromUtf16(kCountKind), key.toLower(), QStringLiteral("CashDrawerAmount/Multiple"));
    w.body = json::dump(body);
    w.label = QStringLiteral("close_cashier_shift_amount");
    w.amount = amount;
    w.check = findKeptCount;
    w.readsAsPost = readsAsCount;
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

bool readsAsCount(const unsettled::Post &post)
{
    try {
        return !json::listFromText<CashDrawerAmountModel>(post.body).empty();
    } catch (const JsonError &) {
        return false;
    }
}

Rows countOf(const Rows &statement)
{
    Rows out;
    for (const CashDrawerAmountInfoModel &row : statement) {
        const QString type = text(row.transaction_type);
        if (type == QStringLiteral("Closed Amount") || type == QStringLiteral("Differential Amount"))
            out.push_back(row);
    }
    return out;
}

CashDrawerAmountModel replacedRow(
    const CashDrawerAmountInfoModel &row, const QString &cashierShiftId, const QString &by, const DateTime &at)
{
    CashDrawerAmountModel old;
    old.id = row.id;
    old.cashier_shift_id = cashierShiftId;
    old.currency_id = row.currency_id;
    old.currency_name = row.currency_name;
    old.format = row.format;
    old.exchange_rate = row.exchange_rate;
    old.transaction_type_name = row.transaction_type;
    old.amount = row.amount;
    old.base_currency_amount = row.base_currency_amount;
    old.multiplier_value = row.multiplier_value;
    old.created_by = row.created_by;
    old.created_date = row.created_date;
    old.last_modified_date = at;
    old.is_deleted = true;
    old.deleted_by = by;
    old.deleted_date = at;
    return old;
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
    const Rows counted = countOf(*statement.found);
    Rows found;
    for (const CashDrawerAmountModel &row : sent) {
        const auto it = std::find_if(counted.begin(), counted.end(), [&row](const CashDrawerAmountInfoModel &held) {
            return row.is_deleted == true ? sameId(text(held.id), text(row.id))
                                          : uuid::isEmpty(text(held.id)) == false
                    && text(held.transaction_type) == text(row.transaction_type_name)
                    && held.currency_id == row.currency_id
                    && post_match::sameMoment(held.created_date, row.created_date);
        });
        // A row it replaced still listed, or a row it counted not there: the post did not go through.
        if ((it != counted.end()) == (row.is_deleted == true))
            co_return Answer::notThere();
        if (it != counted.end())
            found.push_back(*it);
    }
    co_return Answer::of(found);
}

} // namespace drawer_check
