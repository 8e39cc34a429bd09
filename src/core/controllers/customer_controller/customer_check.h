#pragma once

#include "core/models/customer_models/customer_model.h"
#include "core/writes/save_check.h"

#include <QCoroTask>
#include <QString>

// What a customer page reads back of the server: the customer as it is now, whether it changed since the page
// read it, and the checks of an edit or a delete whose outcome is not known.
namespace customer_check {

// The read of one customer by its id, with its membership cards.
QString path(const QString &id);
// The customer as the server holds it now ("not there" when it answers that it has none).
QCoro::Task<save_check::Answer<CustomerModel>> readNow(QString id);
// Gone or deleted.
bool isDeleted(const save_check::Answer<CustomerModel> &now);

// Whether the server's copy differs from the one the page read, in what a person edits or in its stamp.
bool changedSince(const CustomerModel &now, const CustomerModel &read);
// Whether the server's copy holds what an edit posted.
bool holds(const CustomerModel &now, const CustomerModel &sent);

// Found (as the server holds it) when the customer holds the posted edit.
QCoro::Task<save_check::Answer<CustomerModel>> findEdited(CustomerModel sent);
// Found (the customer as the page held it) when the server holds it deleted or no longer has it.
QCoro::Task<save_check::Answer<CustomerModel>> findDeleted(CustomerModel customer);

} // namespace customer_check
