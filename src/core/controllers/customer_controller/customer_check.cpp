/*
 * Finds out what became of a customer by reading it from the server again and comparing the copies
 * field by field. readNow does the read, the plain comparisons work on its answer, and findEdited
 * and findDeleted join the two into one verdict. An answer that could not be read is passed on as
 * it is, so a failed read is not taken for a missing customer.
 */
#include "core/controllers/customer_controller/customer_check.h"

#include "core/services/api_service/api.h"
#include "core/writes/post_match.h"

namespace customer_check {

namespace {

// The fields a person edits on the form, compared as the server keeps them.
bool sameEdits(const CustomerModel &a, const CustomerModel &b)
{
    // Absent and empty text count as equal, so nullopt against "" is no edit. In the same way an
    // absent status counts as true.
    const auto text = [](const std::optional<QString> &t) { return t.value_or(QString()); };
    return a.customer_group_id == b.customer_group_id && text(a.customer_name_en) == text(b.customer_name_en)
        && text(a.customer_name_kh) == text(b.customer_name_kh) && text(a.gender) == text(b.gender)
        && text(a.email) == text(b.email) && text(a.address) == text(b.address) && text(a.phone_1) == text(b.phone_1)
        && text(a.phone_2) == text(b.phone_2) && text(a.photo) == text(b.photo)
        && text(a.nationality) == text(b.nationality) && text(a.note) == text(b.note)
        && post_match::sameMoment(a.date_of_birth, b.date_of_birth)
        && a.status.value_or(true) == b.status.value_or(true);
}

} // namespace

QString path(const QString &id)
{
    // The filter sits inside the expand and so limits the cards alone: a customer marked deleted
    // still comes back, which isDeleted relies on.
    return QStringLiteral("customer(") + id
        + QStringLiteral(
            ")?$expand=customer_cards($orderby=created_date;$filter=status eq true and is_deleted eq false)");
}

QCoro::Task<save_check::Answer<CustomerModel>> readNow(QString id)
{
    // The id goes unquoted into the path: only a UUID or a number is read.
    if (!API::isSafeId(id))
        co_return save_check::Answer<CustomerModel>::unreadable(save_check::notAnId());
    co_return co_await save_check::recordAt<CustomerModel>(path(id));
}

bool isDeleted(const save_check::Answer<CustomerModel> &now)
{
    // A failed read gives false. When the read succeeded and this gives false, `found` is set.
    return now.read && (!now.found || now.found->is_deleted == true);
}

bool changedSince(const CustomerModel &now, const CustomerModel &read)
{
    // The code is compared here because sameEdits leaves it out, and the stamp catches a change to
    // fields that are not compared at all.
    return !sameEdits(now, read) || now.customer_code.value_or(QString()) != read.customer_code.value_or(QString())
        || !post_match::sameMoment(now.last_modified_date, read.last_modified_date);
}

bool holds(const CustomerModel &now, const CustomerModel &sent)
{
    // A code left for the server to number is whatever it gave.
    const QString code = sent.customer_code.value_or(QString());
    // With "New" sent, a server copy numbered "C-15" still holds the edit; with "C-14" sent, it
    // does not.
    return sameEdits(now, sent) && (code == QStringLiteral("New") || now.customer_code.value_or(QString()) == code);
}

QCoro::Task<save_check::Answer<CustomerModel>> findEdited(CustomerModel sent)
{
    using Answer = save_check::Answer<CustomerModel>;
    const Answer now = co_await readNow(sent.id.value_or(QString()));
    if (!now.read)
        co_return now;
    // The order matters: isDeleted rules out an empty `found` before holds dereferences it.
    if (isDeleted(now) || !holds(*now.found, sent))
        co_return Answer::notThere();
    co_return now;
}

QCoro::Task<save_check::Answer<CustomerModel>> findDeleted(CustomerModel customer)
{
    using Answer = save_check::Answer<CustomerModel>;
    const Answer now = co_await readNow(customer.id.value_or(QString()));
    if (!now.read)
        co_return now;
    // Gives back the customer passed in, since the server may have no record left to return.
    co_return isDeleted(now) ? Answer::of(std::move(customer)) : Answer::notThere();
}

} // namespace customer_check
