#include "core/writes/records/expense_check.h"

#include "core/app/app.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/post_match.h"
#include "core/writes/unsettled_earlier.h"

namespace expense_check {

namespace {

bool isNew(const ExpenseModel &e)
{
    return uuid::isEmpty(e.id.value_or(QString()));
}

bool sameId(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.value_or(QString()).compare(b.value_or(QString()), Qt::CaseInsensitive) == 0;
}

QString text(const std::optional<QString> &t)
{
    return t.value_or(QString());
}

bool holdsPosted(const ExpenseModel &held, const ExpenseModel &sent)
{
    return post_match::sameAmount(held.amount, sent.amount, sent.currency_format)
        && (held.is_deleted == true) == (sent.is_deleted == true);
}

// The fields a person edits on the form, as the server keeps them.
bool sameEdits(const ExpenseModel &a, const ExpenseModel &b)
{
    return post_match::sameAmount(a.amount, b.amount, b.currency_format) && sameId(a.expense_item_id, b.expense_item_id)
        && sameId(a.expense_category_id, b.expense_category_id) && a.paymen_type_id == b.paymen_type_id
        && a.currency_id == b.currency_id && text(a.expense_by) == text(b.expense_by) && text(a.note) == text(b.note)
        && text(a.reference_number) == text(b.reference_number);
}

} // namespace

record_write::Write<ExpenseModel> writeOf(const QString &title, const ExpenseModel &sent, const QString &formKey,
    const std::optional<ExpenseModel> &read, std::shared_ptr<std::optional<ExpenseModel>> fresh)
{
    auto w = record_write::Write<ExpenseModel>::of(
        title, QString::fromUtf16(kKind), record_write::keyOf(sent.id, formKey), QStringLiteral("Expense/save"));
    w.body = json::dump(sent.toJson());
    w.label = sent.is_deleted == true ? QStringLiteral("delete_expense") : QStringLiteral("expense");
    w.amount = App::currencyFormat(sent.currency_id.value_or(0), sent.amount);
    w.check = findKept;
    // A new expense's answer carries the item, amount and creator this station set.
    w.answer = record_write::identifiedBy<ExpenseModel>(sent.id, [sent](const ExpenseModel &answered) {
        return sameId(answered.expense_item_id, sent.expense_item_id)
            && post_match::sameAmount(answered.amount, sent.amount, sent.currency_format)
            && text(answered.created_by) == text(sent.created_by);
    });
    w.reads = record_write::Reads::intoPeriod();
    if (!isNew(sent) && read)
        w.reads = std::move(w.reads).then([read = *read, fresh] { return readFresh(read, fresh); });
    w.others = [](const unsettled::Post &) { return true; };
    return w;
}

QCoro::Task<SaleFreshness> readFresh(ExpenseModel read, std::shared_ptr<std::optional<ExpenseModel>> fresh)
{
    const QString id = read.id.value_or(QString());
    if (!API::isSafeId(id))
        co_return SaleFreshness { SaleFreshness::Kind::ReadFailed, QStringLiteral("bad_request") };
    auto reading = server_read::readRows<ExpenseModel>(
        QStringLiteral("Expense?$filter=") + API::encodeQueryValue(QStringLiteral("id eq ") + id));
    const server_read::Rows<ExpenseModel> now = co_await reading;
    if (!now.rows)
        co_return SaleFreshness { SaleFreshness::Kind::ReadFailed, QStringLiteral("error") };
    const ExpenseModel *held = nullptr;
    for (const ExpenseModel &e : *now.rows) {
        if (sameId(e.id, read.id))
            held = &e;
    }
    if (!held || held->is_deleted == true)
        co_return SaleFreshness { SaleFreshness::Kind::Closed, QStringLiteral("record_was_deleted_on_other_devices") };
    if (fresh)
        *fresh = *held;
    if (!sameEdits(*held, read) || !post_match::sameMoment(held->last_modified_date, read.last_modified_date))
        co_return SaleFreshness { SaleFreshness::Kind::Changed,
            QStringLiteral("record_was_modified_on_other_devices") };
    co_return SaleFreshness {};
}

QCoro::Task<server_read::Answer<ExpenseModel>> findKept(unsettled::Post post)
{
    using Answer = server_read::Answer<ExpenseModel>;
    const std::optional<ExpenseModel> sent = unsettled::bodyAs<ExpenseModel>(post);
    if (!sent)
        co_return Answer::notThere();
    const bool adding = isNew(*sent);
    // The ids stand unquoted in the filter: anything but an id is refused rather than sent.
    const QString id = adding ? sent->cashier_shift_id.value_or(QString()) : sent->id.value_or(QString());
    if (!API::isSafeId(id))
        co_return Answer::notThere();
    const QString filter = adding
        ? QString(QStringLiteral("cashier_shift_id eq ") + id + QStringLiteral(" and created_by eq ")
            + API::odataLiteral(sent->created_by.value_or(QString())))
        : QString(QStringLiteral("id eq ") + id);
    auto reading = server_read::readRows<ExpenseModel>(
        QStringLiteral("Expense?$orderby=created_date desc&$top=50&$filter=") + API::encodeQueryValue(filter));
    const server_read::Rows<ExpenseModel> read = co_await reading;
    if (!read.rows)
        co_return Answer::unreadable(read.failure);
    for (const ExpenseModel &held : *read.rows) {
        if (!holdsPosted(held, *sent))
            continue;
        if (!adding ? sameId(held.id, sent->id)
                    : !isNew(held) && sameId(held.expense_item_id, sent->expense_item_id)
                    && post_match::sameMoment(held.created_date, sent->created_date))
            co_return Answer::of(held);
    }
    co_return Answer::notThere();
}

} // namespace expense_check
