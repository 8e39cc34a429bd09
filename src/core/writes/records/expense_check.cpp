#include "core/writes/records/expense_check.h"

#include "core/app/app.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/kept_twins.h"
#include "core/writes/post_match.h"
#include "core/writes/records/record_fields.h"
#include "core/writes/unsettled_earlier.h"

namespace expense_check {

namespace {

using post_match::sameId;
using post_match::sameText;

bool isNew(const ExpenseModel &e)
{
    return uuid::isEmpty(e.id.value_or(QString()));
}

bool sameEdits(const ExpenseModel &a, const ExpenseModel &b)
{
    return record_fields::sameIn(a, b, fields(), record_fields::Writer::Typed);
}

// A new expense is this station's when it carries what this station set on it as it made it (its creator and
// creation time). Another station's edit rewrites the amount, the item, the note, and stamps its own station,
// drawer, day and shift.
bool isMadeAs(const ExpenseModel &held, const ExpenseModel &sent)
{
    return !isNew(held) && record_fields::isMadeAs(held, sent, fields());
}

// Every save of an expense stamps when and by whom; a new one is stamped as it was made.
kept_twins::Marks marksOf(const ExpenseModel &e)
{
    return { e.created_date,
        kept_twins::leftAsMade(
            e.created_date, e.created_by, e.last_modified_date, e.last_modified_by, e.is_deleted == true),
        e.station_id };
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
    return read ? record_fields::holdsEdit(held, sent, *read, fields()) : sameEdits(held, sent);
}

} // namespace

const record_fields::Fields<ExpenseModel> &fields()
{
    using E = ExpenseModel;
    using W = record_fields::Writer;
    using record_fields::field;
    const auto text = [](const std::optional<QString> &a, const std::optional<QString> &b) { return sameText(a, b); };
    const auto id = [](const std::optional<QString> &a, const std::optional<QString> &b) { return sameId(a, b); };
    const auto moment = [](const std::optional<DateTime> &a, const std::optional<DateTime> &b) {
        return post_match::sameMoment(a, b);
    };
    // Each Typed field takes with it what the form sets beside it (a name, a currency's format and rate).
    static const record_fields::Fields<ExpenseModel> list {
        field(QStringLiteral("created_by"), &E::created_by, W::Made, text),
        field(QStringLiteral("created_date"), &E::created_date, W::Made, moment),
        { QStringLiteral("amount"), W::Typed,
            [](const E &a, const E &b) { return post_match::sameAmount(a.amount, b.amount, b.currency_format); },
            [](E &to, const E &from) { to.amount = from.amount; } },
        { QStringLiteral("expense_category_id"), W::Typed,
            [](const E &a, const E &b) { return sameId(a.expense_category_id, b.expense_category_id); },
            [](E &to, const E &from) {
                to.expense_category_id = from.expense_category_id;
                to.expense_category_name = from.expense_category_name;
            } },
        { QStringLiteral("expense_item_id"), W::Typed,
            [](const E &a, const E &b) { return sameId(a.expense_item_id, b.expense_item_id); },
            [](E &to, const E &from) {
                to.expense_item_id = from.expense_item_id;
                to.expense_item_name = from.expense_item_name;
            } },
        { QStringLiteral("paymen_type_id"), W::Typed,
            [](const E &a, const E &b) { return a.paymen_type_id == b.paymen_type_id; },
            [](E &to, const E &from) {
                to.paymen_type_id = from.paymen_type_id;
                to.paymen_type = from.paymen_type;
            } },
        { QStringLiteral("currency_id"), W::Typed,
            [](const E &a, const E &b) { return a.currency_id == b.currency_id; },
            [](E &to, const E &from) {
                to.currency_id = from.currency_id;
                to.currency_name = from.currency_name;
                to.currency_format = from.currency_format;
                to.currency_symbol = from.currency_symbol;
                to.exchange_rate = from.exchange_rate;
            } },
        field(QStringLiteral("expense_by"), &E::expense_by, W::Typed, text),
        field(QStringLiteral("note"), &E::note, W::Typed, text),
        field(QStringLiteral("reference_number"), &E::reference_number, W::Typed, text),
        // What every save stamps (the expense page's stamp), whichever station makes it.
        field(QStringLiteral("business_branch_id"), &E::business_branch_id, W::Stamped, id),
        field(QStringLiteral("outlet_id"), &E::outlet_id, W::Stamped, id),
        field(QStringLiteral("station_id"), &E::station_id, W::Stamped, id),
        field(QStringLiteral("working_day_id"), &E::working_day_id, W::Stamped, id),
        field(QStringLiteral("cashier_shift_id"), &E::cashier_shift_id, W::Stamped, id),
        field(QStringLiteral("cash_drawer_id"), &E::cash_drawer_id, W::Stamped, id),
        field(QStringLiteral("expense_date"), &E::expense_date, W::Stamped, moment),
        field(QStringLiteral("last_modified_by"), &E::last_modified_by, W::Stamped, text),
        field(QStringLiteral("last_modified_date"), &E::last_modified_date, W::Stamped, moment),
        field(QStringLiteral("id"), &E::id, W::Server, id),
    };
    return list;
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
    if (!isNew(sent) && read) {
        auto compared = std::make_shared<ExpenseModel>(*read);
        w.reads = std::move(w.reads).then([compared, fresh] { return readFresh(*compared, fresh); });
        // A delete pressed while an edit of this expense is kept: the edit is settled first, then the delete goes,
        // compared with the expense as that edit left it.
        if (sent.is_deleted == true)
            w.goesOnAfter
                = [compared, posted](const writes::Outcome<ExpenseModel> &earlier, std::optional<QString> &body) {
                      const std::optional<ExpenseModel> kept = unsettled::recordOf<ExpenseModel>(earlier.body);
                      if (!kept || kept->is_deleted == true)
                          return false;
                      *compared = earlier.record;
                      // The expense as that edit left it, marked deleted and stamped as this delete was.
                      ExpenseModel marked = earlier.record;
                      for (const record_fields::Field<ExpenseModel> &f : fields()) {
                          if (f.writer == record_fields::Writer::Stamped)
                              f.take(marked, posted);
                      }
                      marked.is_deleted = posted.is_deleted;
                      marked.deleted_by = posted.deleted_by;
                      marked.deleted_date = posted.deleted_date;
                      marked.deleted_note = posted.deleted_note;
                      marked.get_base_currency_amount();
                      body = json::dump(marked.toJson());
                      return true;
                  };
    }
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
    if (isNew(*sent)) {
        // Among its creator's expenses of the days around the moment it was made, whatever shift or station another
        // station's edit stamped on it since.
        kept_twins::Rule<ExpenseModel, ExpenseModel> rule;
        rule.sentOf = [](const unsettled::Post &kept) -> std::optional<ExpenseModel> {
            std::optional<ExpenseModel> e = unsettled::bodyAs<ExpenseModel>(kept);
            return e && isNew(*e) ? e : std::nullopt;
        };
        rule.madeAs = isMadeAs;
        rule.asTyped = sameEdits;
        rule.marksOf = marksOf;
        rule.postedMarks = marksOf;
        auto finding = kept_twins::findMadeBy<ExpenseModel>(
            QStringLiteral("Expense?"), post, sent->created_by, sent->created_date, std::move(rule));
        co_return co_await finding;
    }
    // A saved one by its id. An id stands unquoted in the filter: anything but an id is refused rather than sent.
    const QString id = sent->id.value_or(QString());
    if (!API::isSafeId(id))
        co_return Answer::notThere();
    auto reading = server_read::readRows<ExpenseModel>(
        QStringLiteral("Expense?$filter=") + API::encodeQueryValue(QStringLiteral("id eq ") + id));
    const server_read::Rows<ExpenseModel> read = co_await reading;
    if (!read.rows)
        co_return Answer::unreadable(read.failure);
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
