#include "core/writes/records/customer_check.h"

#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/kept_twins.h"
#include "core/writes/post_match.h"
#include "core/writes/records/record_fields.h"
#include "core/writes/unsettled_earlier.h"

namespace customer_check {

namespace {

using post_match::sameText;

// The customer a delete names: the post's context.
std::optional<CustomerModel> deletedOf(const unsettled::Post &post)
{
    try {
        return CustomerModel::fromJson(post.context.value("customer", Json::object()));
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

bool sameEdits(const CustomerModel &a, const CustomerModel &b)
{
    return record_fields::sameIn(a, b, fields(), record_fields::Writer::Typed);
}

// A code left for the server to number ("New", or none).
bool isNumbered(const CustomerModel &c)
{
    const QString code = post_match::trimmed(c.customer_code);
    return code.isEmpty() || code == QStringLiteral("New");
}

// A new customer is this station's when it was made by this station's user at the moment this station made it, or,
// with a code typed for it, when it carries that code; never by its name, which another station may have changed.
bool isMadeAs(const CustomerModel &held, const CustomerModel &sent)
{
    if (uuid::isEmpty(held.id.value_or(QString())))
        return false;
    if (!isNumbered(sent) && sameText(held.customer_code, sent.customer_code))
        return true;
    return record_fields::isMadeAs(held, sent, fields());
}

// Texts go as the server stores them.
CustomerModel trimmedTexts(CustomerModel c)
{
    for (std::optional<QString> *t : { &c.customer_code, &c.customer_name_en, &c.customer_name_kh, &c.email, &c.address,
             &c.phone_1, &c.phone_2, &c.nationality, &c.note })
        post_match::trim(*t);
    return c;
}

} // namespace

const record_fields::Fields<CustomerModel> &fields()
{
    using C = CustomerModel;
    using W = record_fields::Writer;
    using record_fields::field;
    const auto text = [](const std::optional<QString> &a, const std::optional<QString> &b) { return sameText(a, b); };
    const auto moment = [](const std::optional<DateTime> &a, const std::optional<DateTime> &b) {
        return post_match::sameMoment(a, b);
    };
    // The code stands beside the list: typed, it is the customer's identity; left to the server, it is what it gave.
    static const record_fields::Fields<CustomerModel> list {
        field(QStringLiteral("created_by"), &C::created_by, W::Made, text),
        field(QStringLiteral("created_date"), &C::created_date, W::Made, moment),
        field(QStringLiteral("customer_group_id"), &C::customer_group_id, W::Typed),
        field(QStringLiteral("customer_name_en"), &C::customer_name_en, W::Typed, text),
        field(QStringLiteral("customer_name_kh"), &C::customer_name_kh, W::Typed, text),
        field(QStringLiteral("gender"), &C::gender, W::Typed, text),
        field(QStringLiteral("email"), &C::email, W::Typed, text),
        field(QStringLiteral("address"), &C::address, W::Typed, text),
        field(QStringLiteral("phone_1"), &C::phone_1, W::Typed, text),
        field(QStringLiteral("phone_2"), &C::phone_2, W::Typed, text),
        field(QStringLiteral("photo"), &C::photo, W::Typed, text),
        field(QStringLiteral("nationality"), &C::nationality, W::Typed, text),
        field(QStringLiteral("note"), &C::note, W::Typed, text),
        field(QStringLiteral("date_of_birth"), &C::date_of_birth, W::Typed, moment),
        { QStringLiteral("status"), W::Typed,
            [](const C &a, const C &b) { return a.status.value_or(true) == b.status.value_or(true); },
            [](C &to, const C &from) { to.status = from.status; } },
        // What every save of the customer page stamps, whichever station makes it.
        field(QStringLiteral("last_update_business_branch_id"), &C::last_update_business_branch_id, W::Stamped, text),
        field(QStringLiteral("last_modified_by"), &C::last_modified_by, W::Stamped, text),
        field(QStringLiteral("last_modified_date"), &C::last_modified_date, W::Stamped, moment),
        field(QStringLiteral("id"), &C::id, W::Server, text),
    };
    return list;
}

record_write::Carry<CustomerModel> carryOf(std::function<std::optional<CustomerModel>()> form)
{
    record_write::Carry<CustomerModel> c = record_write::carryBy<CustomerModel>(
        fields(), std::move(form), [](const QString &body) { return unsettled::recordOf<CustomerModel>(body); });
    c.typedSince = typedSince;
    // A code typed since goes with what else was typed; one left to the server stays what it gave.
    c.onto = [](const CustomerModel &found, const CustomerModel &posted, const CustomerModel &typed) {
        CustomerModel out = record_fields::carried(found, posted, typed, fields());
        if (!isNumbered(typed) && !sameText(posted.customer_code, typed.customer_code))
            out.customer_code = typed.customer_code;
        return out;
    };
    return c;
}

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
    return sameEdits(now, sent) && (isNumbered(sent) || sameText(now.customer_code, sent.customer_code));
}

bool typedSince(const CustomerModel &posted, const CustomerModel &form)
{
    return !sameEdits(posted, form) || (!isNumbered(form) && !sameText(posted.customer_code, form.customer_code));
}

bool readsAsPost(const unsettled::Post &post)
{
    return unsettled::readsAs<CustomerModel>(post);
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
    if (isDeleted(now))
        co_return Answer::notThere();
    // Every field the edit changed against the copy it was made from; without that copy, every field posted.
    const std::optional<CustomerModel> read = unsettled::contextAs<CustomerModel>(post, unsettled::kReadBefore);
    const bool code = !isNumbered(*sent) && (!read || !sameText(read->customer_code, sent->customer_code));
    const bool held = read ? record_fields::holdsEdit(*now.found, *sent, *read, fields()) : holds(*now.found, *sent);
    if (!held || (code && !sameText(now.found->customer_code, sent->customer_code)))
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
    kept_twins::Rule<CustomerModel, CustomerModel> rule;
    rule.sentOf = [](const unsettled::Post &kept) { return unsettled::bodyAs<CustomerModel>(kept); };
    rule.madeAs = isMadeAs;
    // A code typed for it is its identity, whatever another station changed on it since; numbered by the server, what
    // was typed for it.
    rule.asTyped = [](const CustomerModel &held, const CustomerModel &posted) {
        return isNumbered(posted) ? sameEdits(held, posted) : sameText(held.customer_code, posted.customer_code);
    };
    // An edit of a customer names its editor (a new one names none), and a customer names no station.
    rule.marksOf = [](const CustomerModel &c) {
        return kept_twins::Marks { c.created_date,
            c.is_deleted != true && post_match::trimmed(c.last_modified_by).isEmpty(), std::nullopt };
    };
    rule.postedMarks = rule.marksOf;
    // Among the customers this station's user made on the days around the moment it was made; one deleted since was
    // made all the same.
    auto finding = kept_twins::findMadeBy<CustomerModel>(
        QStringLiteral("customer?"), post, sent->created_by, sent->created_date, std::move(rule));
    co_return co_await finding;
}

record_write::Write<CustomerModel> newWrite(const QString &title, const CustomerModel &sent, const QString &formKey)
{
    auto w = record_write::Write<CustomerModel>::of(
        title, QString::fromUtf16(kNewKind), formKey, QStringLiteral("customer/Save"));
    const CustomerModel posted = trimmedTexts(sent);
    w.body = json::dump(posted.toJson());
    w.label = QStringLiteral("add_customer");
    w.amount = posted.customer_name_en.value_or(QString());
    w.check = findNewCustomer;
    w.readsAsPost = readsAsPost;
    // A new customer's answer carries what this station set on it.
    w.answer = record_write::identifiedBy<CustomerModel>(
        std::nullopt, [posted](const CustomerModel &answered) { return isMadeAs(answered, posted); });
    w.others = [](const unsettled::Post &) { return true; };
    return w;
}

record_write::Write<CustomerModel> editWrite(const QString &title, const CustomerModel &sent,
    const std::optional<CustomerModel> &read, std::shared_ptr<std::optional<CustomerModel>> fresh)
{
    const QString id = sent.id.value_or(QString());
    auto w = record_write::Write<CustomerModel>::of(
        title, QString::fromUtf16(kEditKind), id.toLower(), QStringLiteral("customer/Save"));
    w.body = json::dump(trimmedTexts(sent).toJson());
    if (read)
        w.context[unsettled::kReadBefore] = read->toJson();
    w.label = QStringLiteral("edit");
    w.amount = translate(QStringLiteral("customer")) + u' ' + sent.getCustomerName();
    w.check = findEdited;
    w.readsAsPost = readsAsPost;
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
    w.readsAsPost = [](const unsettled::Post &post) { return deletedOf(post).has_value(); };
    w.label = QStringLiteral("delete_customer");
    w.amount = customer.getCustomerName();
    w.check = findDeleted;
    w.answer = record_write::answersTrue(customer);
    // An edit of this customer kept earlier is settled first; found, the delete goes on.
    w.keptEdit
        = record_write::Write<CustomerModel>::KeptEdit { QString::fromUtf16(kEditKind), findEdited, readsAsPost };
    w.goesOnAfter = [](const writes::Outcome<CustomerModel> &, std::optional<QString> &) { return true; };
    return w;
}

} // namespace customer_check
