#include "core/writes/records/expense_check.h"

#include "core/app/app.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/post_match.h"
#include "core/writes/unsettled_earlier.h"

namespace expense_check {

namespace {

using post_match::sameId;
using post_match::sameText;

bool isNew(const ExpenseModel &e)
{
    return uuid::isEmpty(e.id.value_or(QString()));
}

// The fields a person edits on the form, each as the server keeps it.
const std::vector<post_match::Same<ExpenseModel>> &edits()
{
    static const std::vector<post_match::Same<ExpenseModel>> fields {
        [](const ExpenseModel &a, const ExpenseModel &b) {
            return post_match::sameAmount(a.amount, b.amount, b.currency_format);
        },
        [](const ExpenseModel &a, const ExpenseModel &b) { return sameId(a.expense_item_id, b.expense_item_id); },
        [](const ExpenseModel &a, const ExpenseModel &b) {
            return sameId(a.expense_category_id, b.expense_category_id);
        },
        [](const ExpenseModel &a, const ExpenseModel &b) { return a.paymen_type_id == b.paymen_type_id; },
        [](const ExpenseModel &a, const ExpenseModel &b) { return a.currency_id == b.currency_id; },
        [](const ExpenseModel &a, const ExpenseModel &b) { return sameText(a.expense_by, b.expense_by); },
        [](const ExpenseModel &a, const ExpenseModel &b) { return sameText(a.note, b.note); },
        [](const ExpenseModel &a, const ExpenseModel &b) { return sameText(a.reference_number, b.reference_number); },
    };
    return fields;
}

bool sameEdits(const ExpenseModel &a, const ExpenseModel &b)
{
    return post_match::sameIn(a, b, edits());
}

// A new expense is this station's when it carries what this station set on it as it made it: its creator, station,
// drawer and creation time. The amount, the item or the note another station may have changed since.
bool isMadeAs(const ExpenseModel &held, const ExpenseModel &sent)
{
    return !isNew(held) && sameText(held.created_by, sent.created_by) && sameId(held.station_id, sent.station_id)
        && sameId(held.cash_drawer_id, sent.cash_drawer_id)
        && post_match::sameMoment(held.created_date, sent.created_date);
}

// A saved expense holds the post: a delete by its mark; an edit by the stamp it set, or by every field it changed
// against the copy it was made from (without that copy, every field a person edits).
bool holdsPosted(const ExpenseModel &held, const ExpenseModel &sent, const std::optional<ExpenseModel> &read)
{
    if (sent.is_deleted == true)
        return held.is_deleted == true;
    if (held.is_deleted == true)
        return false;
    const bool stamped = !read || !post_match::sameMoment(read->last_modified_date, sent.last_modified_date);
    if (stamped && post_match::sameMoment(held.last_modified_date, sent.last_modified_date))
        return true;
    return read ? post_match::holdsChanges(held, sent, *read, edits()) : sameEdits(held, sent);
}

} // namespace

bool typedSince(const ExpenseModel &posted, const ExpenseModel &form)
{
    return !sameEdits(posted, form);
}

bool readsAsPost(const unsettled::Post &post)
{
    return unsettled::readsAs<ExpenseModel>(post);
}

record_write::Write<ExpenseModel> writeOf(const QString &title, const ExpenseModel &sent, const QString &formKey,
    const std::optional<ExpenseModel> &read, std::shared_ptr<std::optional<ExpenseModel>> fresh)
{
    auto w = record_write::Write<ExpenseModel>::of(
        title, QString::fromUtf16(kKind), record_write::keyOf(sent.id, formKey), QStringLiteral("Expense/save"));
    // Texts go as the server stores them.
    ExpenseModel posted = sent;
    post_match::trim(posted.note);
    post_match::trim(posted.reference_number);
    w.body = json::dump(posted.toJson());
    if (!isNew(sent) && read)
        w.context[unsettled::kReadBefore] = read->toJson();
    w.label = sent.is_deleted == true ? QStringLiteral("delete_expense") : QStringLiteral("expense");
    w.amount = App::currencyFormat(sent.currency_id.value_or(0), sent.amount);
    w.check = findKept;
    w.readsAsPost = readsAsPost;
    // A new expense's answer carries what this station set on it as it made it.
    w.answer = record_write::identifiedBy<ExpenseModel>(
        sent.id, [sent](const ExpenseModel &answered) { return isMadeAs(answered, sent); });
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
    if (adding) {
        for (const ExpenseModel &held : *read.rows) {
            if (isMadeAs(held, *sent))
                co_return Answer::of(held);
        }
        co_return Answer::notThere();
    }
    for (const ExpenseModel &held : *read.rows) {
        if (sameId(held.id, sent->id))
            co_return holdsPosted(held, *sent, unsettled::contextAs<ExpenseModel>(post, unsettled::kReadBefore))
                ? Answer::of(held)
                : Answer::notThere();
    }
    // Gone from the server: a delete went through.
    co_return sent->is_deleted == true ? Answer::of(*sent) : Answer::notThere();
}

} // namespace expense_check
