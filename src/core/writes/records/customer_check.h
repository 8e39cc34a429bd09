#pragma once

#include "core/models/customer_models/customer_model.h"
#include "core/writes/record_write.h"
#include "core/writes/records/record_fields.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// A customer's writes (a new one, an edit, a delete) and what a customer page reads back of the server: the
// customer as it is now, whether it changed since the page read it, and the checks of a post whose outcome is not
// known.
namespace customer_check {

inline constexpr char16_t kNewKind[] = u"customer";
inline constexpr char16_t kEditKind[] = u"customer_edit";
inline constexpr char16_t kDeleteKind[] = u"customer_delete";

// A new customer `sent` to "customer/Save", kept under its form's key.
record_write::Write<CustomerModel> newWrite(const QString &title, const CustomerModel &sent, const QString &formKey);
// An edit `sent` of a saved customer, kept under its id: the customer read first and compared with `read`, the copy
// the page read (the server's copy handed over in `fresh`).
record_write::Write<CustomerModel> editWrite(const QString &title, const CustomerModel &sent,
    const std::optional<CustomerModel> &read, std::shared_ptr<std::optional<CustomerModel>> fresh);
// The customer read by its id just before an edit: deleted, or changed since `read` (the copy the page read), refuses
// the post. The server's copy goes into `fresh`.
QCoro::Task<SaleFreshness> readFresh(
    QString id, std::optional<CustomerModel> read, std::shared_ptr<std::optional<CustomerModel>> fresh);
// The delete of `customer` ("customer/delete/" and its id).
record_write::Write<CustomerModel> deleteWrite(const QString &title, const CustomerModel &customer);

// The check of a kept new customer: among the customers this station's user made on the days around the moment it
// was made, the one made at that moment, or carrying the code typed for it; never by its name, which another station
// may have changed. One made alike that differs from it in what was typed is never taken for it without a word
// (kept_twins.h).
QCoro::Task<server_read::Answer<CustomerModel>> findNewCustomer(unsettled::Post post);
bool readsAsPost(const unsettled::Post &post);
// Whether the form holds a change a person made since `posted`.
bool typedSince(const CustomerModel &posted, const CustomerModel &form);
// A customer's fields, each marked by who may rewrite it (record_fields.h); the code beside them.
const record_fields::Fields<CustomerModel> &fields();
// How the form `form` gives carries what was typed after a post of it that went through.
record_write::Carry<CustomerModel> carryOf(std::function<std::optional<CustomerModel>()> form);

// The read of one customer by its id, with its membership cards.
QString path(const QString &id);
// The customer as the server holds it now ("not there" when it answers that it has none).
QCoro::Task<server_read::Answer<CustomerModel>> readNow(QString id);
// Gone or deleted.
bool isDeleted(const server_read::Answer<CustomerModel> &now);

// Whether the server's copy differs from the one the page read, in what a person edits or in its stamp.
bool changedSince(const CustomerModel &now, const CustomerModel &read);
// Whether the server's copy holds what an edit posted.
bool holds(const CustomerModel &now, const CustomerModel &sent);

// Found (as the server holds it) when the customer holds every field the edit changed.
QCoro::Task<server_read::Answer<CustomerModel>> findEdited(unsettled::Post post);
// Found (the customer as the page held it) when the server holds it deleted or no longer has it.
QCoro::Task<server_read::Answer<CustomerModel>> findDeleted(unsettled::Post post);

} // namespace customer_check
