/*
 * Packs an expense into a post that can be kept, and later searches the server for the expense
 * that post was meant to store. An edit is looked up by its own id. A new expense has no id to
 * search by, so it is recognised by shift, creator, item and creation moment. In both cases the
 * amount and the deleted state must agree too.
 */
#include "core/controllers/expense_controllers/expense_check.h"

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

// Finding the row is not enough: a deletion whose row still stands undeleted does not match.
bool holdsPosted(const ExpenseModel &held, const ExpenseModel &sent)
{
    return post_match::sameAmount(held.amount, sent.amount, sent.currency_format)
        && (held.is_deleted == true) == (sent.is_deleted == true);
}

} // namespace

// New expenses all share the key "new"; lower case gives one id a single key however it is
// written.
QString keyOf(const ExpenseModel &expense)
{
    return isNew(expense) ? QStringLiteral("new") : expense.id.value_or(QString()).toLower();
}

unsettled::Post postOf(const ExpenseModel &sent)
{
    unsettled::Post post { QString::fromUtf16(kKind), keyOf(sent), json::dump(sent.toJson()) };
    post.label = sent.is_deleted == true ? QStringLiteral("delete_expense") : QStringLiteral("expense");
    post.amount = App::currencyFormat(sent.currency_id.value_or(0), sent.amount);
    return unsettled::identified(std::move(post));
}

QCoro::Task<save_check::Answer<ExpenseModel>> findKept(unsettled::Post post)
{
    using Answer = save_check::Answer<ExpenseModel>;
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
    // Only the 50 newest rows are read, so a match is sought among those alone.
    auto reading = save_check::readRows<ExpenseModel>(
        QStringLiteral("Expense?$orderby=created_date desc&$top=50&$filter=") + API::encodeQueryValue(filter));
    const save_check::Rows<ExpenseModel> read = co_await reading;
    // A failed read is reported apart from notThere(), as it does not show that the expense is
    // missing.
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
    // Also reached when an edited row exists with other values, such as 15 held where 20 was sent.
    co_return Answer::notThere();
}

} // namespace expense_check
