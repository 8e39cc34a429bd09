#include "core/writes/records/customer_check.h"

#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/writes/post_match.h"
#include "core/writes/unsettled_earlier.h"

namespace customer_check {

namespace {

bool sameText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.value_or(QString()).trimmed().compare(b.value_or(QString()).trimmed(), Qt::CaseInsensitive) == 0;
}

// The customer a delete names: the post's context.
std::optional<CustomerModel> deletedOf(const unsettled::Post &post)
{
    try {
        return CustomerModel::fromJson(post.context.value("customer", Json::object()));
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

// The fields a person edits on the form, compared as the server keeps them.
bool sameEdits(const CustomerModel &a, const CustomerModel &b)
{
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
    return QStringLiteral("customer(") + id
        + QStringLiteral(
            ")?$expand=customer_cards($orderby=created_date;$filter=status eq true and is_deleted eq false)");
}

QCoro::Task<server_read::Answer<CustomerModel>> readNow(QString id)
{
    // The id goes unquoted into the path: only a UUID or a number is read.
    if (!API::isSafeId(id))
        co_return server_read::Answer<CustomerModel>::unreadable(server_read::notAnId());
    co_return co_await server_read::recordAt<CustomerModel>(path(id));
}

bool isDeleted(const server_read::Answer<CustomerModel> &now)
{
    return now.read && (!now.found || now.found->is_deleted == true);
}

bool changedSince(const CustomerModel &now, const CustomerModel &read)
{
    return !sameEdits(now, read) || now.customer_code.value_or(QString()) != read.customer_code.value_or(QString())
        || !post_match::sameMoment(now.last_modified_date, read.last_modified_date);
}

bool holds(const CustomerModel &now, const CustomerModel &sent)
{
    // A code left for the server to number is whatever it gave.
    const QString code = sent.customer_code.value_or(QString());
    return sameEdits(now, sent) && (code == QStringLiteral("New") || now.customer_code.value_or(QString()) == code);
}

QCoro::Task<server_read::Answer<CustomerModel>> findEdited(unsettled::Post post)
{
    using Answer = server_read::Answer<CustomerModel>;
    const std::optional<CustomerModel> sent = unsettled::bodyAs<CustomerModel>(post);
    if (!sent)
        co_return Answer::notThere();
    const Answer now = co_await readNow(sent->id.value_or(QString()));
    if (!now.read)
        co_return now;
    if (isDeleted(now) || !holds(*now.found, *sent))
        co_return Answer::notThere();
    co_return now;
}

QCoro::Task<server_read::Answer<CustomerModel>> findDeleted(unsettled::Post post)
{
    using Answer = server_read::Answer<CustomerModel>;
    const std::optional<CustomerModel> customer = deletedOf(post);
    if (!customer)
        co_return Answer::notThere();
    const Answer now = co_await readNow(customer->id.value_or(QString()));
    if (!now.read)
        co_return now;
    co_return isDeleted(now) ? Answer::of(*customer) : Answer::notThere();
}

QCoro::Task<server_read::Answer<CustomerModel>> findNewCustomer(unsettled::Post post)
{
    using Answer = server_read::Answer<CustomerModel>;
    const std::optional<CustomerModel> sent = unsettled::bodyAs<CustomerModel>(post);
    if (!sent)
        co_return Answer::notThere();
    const QString code = sent->customer_code.value_or(QString()).trimmed();
    const bool numbered = code.isEmpty() || code == QStringLiteral("New");
    const QString keyword = numbered ? sent->customer_name_en.value_or(QString()).trimmed() : code;
    const QString query = QStringLiteral("customer?keyword=") + API::encodeQueryValue(keyword)
        + QStringLiteral("&$filter=is_deleted eq false&$orderby=created_date desc&$top=20");
    const server_read::Rows<CustomerModel> read = co_await server_read::readRows<CustomerModel>(query);
    if (!read.rows)
        co_return Answer::unreadable(read.failure);
    for (const CustomerModel &c : *read.rows) {
        if (!sameText(c.customer_name_en, sent->customer_name_en))
            continue;
        if (numbered ? post_match::sameMoment(c.created_date, sent->created_date)
                     : sameText(c.customer_code, sent->customer_code))
            co_return Answer::of(c);
    }
    co_return Answer::notThere();
}

record_write::Write<CustomerModel> newWrite(const QString &title, const CustomerModel &sent, const QString &formKey)
{
    auto w = record_write::Write<CustomerModel>::of(
        title, QString::fromUtf16(kNewKind), formKey, QStringLiteral("customer/Save"));
    w.body = json::dump(sent.toJson());
    w.label = QStringLiteral("add_customer");
    w.amount = sent.customer_name_en.value_or(QString());
    w.check = findNewCustomer;
    // A new customer's answer carries the name, and the code when one was typed.
    w.answer = record_write::identifiedBy<CustomerModel>(
        std::nullopt, [sent](const CustomerModel &answered) { return holds(answered, sent); });
    w.others = [](const unsettled::Post &) { return true; };
    return w;
}

record_write::Write<CustomerModel> editWrite(const QString &title, const CustomerModel &sent,
    const std::optional<CustomerModel> &read, std::shared_ptr<std::optional<CustomerModel>> fresh)
{
    const QString id = sent.id.value_or(QString());
    auto w = record_write::Write<CustomerModel>::of(
        title, QString::fromUtf16(kEditKind), id.toLower(), QStringLiteral("customer/Save"));
    w.body = json::dump(sent.toJson());
    w.label = QStringLiteral("edit");
    w.amount = translate(QStringLiteral("customer")) + u' ' + sent.getCustomerName();
    w.check = findEdited;
    w.answer = record_write::identifiedBy<CustomerModel>(sent.id, {});
    w.reads = record_write::Reads::ofRecord([id, read, fresh] { return readFresh(id, read, fresh); });
    return w;
}

QCoro::Task<SaleFreshness> readFresh(
    QString id, std::optional<CustomerModel> read, std::shared_ptr<std::optional<CustomerModel>> fresh)
{
    const server_read::Answer<CustomerModel> now = co_await readNow(id);
    if (!now.read)
        co_return SaleFreshness { SaleFreshness::Kind::ReadFailed, now.failure };
    if (isDeleted(now))
        co_return SaleFreshness { SaleFreshness::Kind::Closed,
            QStringLiteral("customer_was_deleted_on_other_devices") };
    if (fresh)
        *fresh = *now.found;
    if (read && changedSince(*now.found, *read))
        co_return SaleFreshness { SaleFreshness::Kind::Changed,
            QStringLiteral("customer_was_modified_on_other_devices") };
    co_return SaleFreshness {};
}

record_write::Write<CustomerModel> deleteWrite(const QString &title, const CustomerModel &customer)
{
    const QString id = customer.id.value_or(QString());
    auto w = record_write::Write<CustomerModel>::of(title, QString::fromUtf16(kDeleteKind), id.toLower(),
        QStringLiteral("customer/delete/") + API::encodePathSegment(id));
    w.context["customer"] = customer.toJson();
    w.label = QStringLiteral("delete_customer");
    w.amount = customer.getCustomerName();
    w.check = findDeleted;
    w.answer = record_write::answersTrue(customer);
    return w;
}

} // namespace customer_check
