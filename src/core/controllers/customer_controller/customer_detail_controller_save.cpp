#include "core/controllers/customer_controller/customer_detail_controller.h"

#include "core/app/app.h"
#include "core/controllers/upload_controllers/upload_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/post_match.h"
#include "core/writes/record_write.h"
#include "core/writes/records/customer_check.h"

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

namespace {

bool isBlank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}

// A refusal is worded as the page always did, but a post that never left says the server could not be reached.
QString refusal(const writes::Outcome<CustomerModel> &written)
{
    return translate(written.neverLeft ? written.message : QStringLiteral("save_failed"));
}

// Clears the flag when the save ends, whichever way it ends.
struct FlagGuard
{
    QPointer<CustomerDetailController> owner;
    bool *flag;
    ~FlagGuard()
    {
        if (owner)
            *flag = false;
    }
};

} // namespace

QString CustomerDetailController::uploadFileName(const DateTime &at, const QString &fileName)
{
    const QDateTime local = at.toLocal().toQDateTime();
    const int hour = local.time().hour() % 12;
    return local.toString(QStringLiteral("yyyyMMdd"))
        + QStringLiteral("%1").arg(hour == 0 ? 12 : hour, 2, 10, QLatin1Char('0'))
        + local.toString(QStringLiteral("mmss")) + fileName;
}

QCoro::Task<void> CustomerDetailController::onSaveCustomerPressed(CustomerCallback onSave, bool isFromSale)
{
    QPointer<CustomerDetailController> self(this);
    if (m_saving)
        co_return;
    m_saving = true;
    FlagGuard guard { self, &m_saving };

    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    // A new customer of this form whose outcome is not known is settled before anything is asked: found, it is the
    // save.
    if (!editCustomer().id || uuid::isEmpty(*editCustomer().id)) {
        auto settling = record_write::settleKept(
            customer_check::newWrite(translate(QStringLiteral("customer")), editCustomer(), m_formKey));
        std::optional<writes::Outcome<CustomerModel>> earlier = co_await settling;
        if (!self)
            co_return;
        if (earlier && earlier->wentThrough()) {
            record_write::carryTyped(formCarry(), translate(QStringLiteral("customer")), *earlier);
            const CustomerModel sent = unsettled::recordOf<CustomerModel>(earlier->body).value_or(earlier->record);
            savedOrCarried(sent, *earlier, std::move(onSave), isFromSale);
            co_return;
        }
        if (earlier)
            co_return;
    }
    // A name typed and then cleared counts as no name.
    if (isBlank(editCustomer().customer_name_en)) {
        App::warning(translate(QStringLiteral("customer")), translate(QStringLiteral("please_enter_customer_name_en")));
        co_return;
    }
    if (!editCustomer().customer_group_id) {
        App::warning(translate(QStringLiteral("customer")), translate(QStringLiteral("please_select_customer_group")));
        co_return;
    }
    auto upload = onSaveProfileImage();
    const bool uploaded = co_await upload;
    if (!self || !uploaded)
        co_return;
    // Waited for (unlike a plain hand-off) so that a second press stays ignored until the post is answered.
    auto saving = _onSaveCustomerPressed(std::move(onSave), isFromSale);
    co_await saving;
}

QCoro::Task<bool> CustomerDetailController::onSaveProfileImage()
{
    QPointer<CustomerDetailController> self(this);
    if (!uploadController || uploadController->pickedPath().isEmpty())
        co_return true;
    const QString path = uploadController->pickedPath();
    const QString name = uploadFileName(clock_source::now(), uploadController->pickedName());
    auto uploading = API::RESIZEUPLOADIMAGE(App::serverApi, path, name);
    const POSTResponse r = co_await uploading;
    if (!self)
        co_return false;
    if (uploadController)
        uploadController->pickedPath = QString();
    if (!r.isSuccess) {
        App::warning(
            translate(QStringLiteral("upload_failed")), translate(QStringLiteral("please_choose_another_image")));
        co_return false;
    }
    editCustomer.update([&name](CustomerModel &c) { c.photo = name; });
    if (currentCustomer())
        currentCustomer.update([&name](std::optional<CustomerModel> &c) { c->photo = name; });
    co_return true;
}

QCoro::Task<void> CustomerDetailController::_onSaveCustomerPressed(CustomerCallback onSave, bool isFromSale)
{
    const DateTime now = clock_source::now();
    editCustomer.update([&now](CustomerModel &c) {
        if (!c.id) {
            c.business_branch_id = App::businessBranch.id;
            c.id = uuid::kEmpty;
            c.is_synced = false;
            c.is_deleted = false;
            c.deleted_date = now;
            c.created_date = now;
            c.date_of_birth = now;
            c.last_modified_date = now;
            c.created_by = App::authUserName;
            c.total_receivable = 0.0;
        }
        c.last_update_business_branch_id = App::businessBranch.id;
        if (c.customer_code.value_or(QString()).isEmpty())
            c.customer_code = QStringLiteral("New");
    });
    auto saving = _onSaveCustomer(std::move(onSave), isFromSale);
    co_await saving;
}

QCoro::Task<void> CustomerDetailController::_onSaveCustomer(CustomerCallback onSave, bool isFromSale)
{
    QPointer<CustomerDetailController> self(this);
    const CustomerModel sent = editCustomer();
    if (sent.id && !uuid::isEmpty(*sent.id)) {
        auto editing = saveEdit(sent, std::move(onSave), isFromSale);
        co_await editing;
        co_return;
    }
    record_write::Write<CustomerModel> w
        = customer_check::newWrite(translate(QStringLiteral("customer")), sent, m_formKey);
    // Another form's customer kept with its outcome unknown and found: its history; it goes onto no bill.
    w.foundEarlier = [](const unsettled::Post &post, const CustomerModel &found) {
        saveAddHistory(unsettled::recordOf<CustomerModel>(post.body).value_or(found), found);
    };
    w.carry = formCarry();
    auto writing = record_write::write(std::move(w), this);
    const writes::Outcome<CustomerModel> written = co_await writing;
    if (!self)
        co_return;
    if (written.wentThrough()) {
        const CustomerModel posted = unsettled::recordOf<CustomerModel>(written.body).value_or(sent);
        savedOrCarried(posted, written, std::move(onSave), isFromSale);
        co_return;
    }
    // The form stays open with everything typed, so the user can press save again.
    if (written.kind == writes::Ended::Refused && !written.told)
        App::error(translate(QStringLiteral("customer")), refusal(written));
}

QCoro::Task<void> CustomerDetailController::saveEdit(CustomerModel sent, CustomerCallback onSave, bool isFromSale)
{
    QPointer<CustomerDetailController> self(this);
    const QString title = translate(QStringLiteral("customer"));
    // The customer is read first: changed or deleted elsewhere since this page read it, nothing is posted. An edit
    // of it kept with its outcome unknown is read back first: found held, it was the save.
    auto fresh = std::make_shared<std::optional<CustomerModel>>();
    record_write::Write<CustomerModel> w = customer_check::editWrite(title, sent, m_serverCopy, fresh);
    w.carry = formCarry();
    auto writing = record_write::write(std::move(w), this);
    const writes::Outcome<CustomerModel> written = co_await writing;
    if (!self)
        co_return;
    using Kind = writes::Ended;
    switch (written.kind) {
    case Kind::Saved:
    case Kind::Earlier: {
        const CustomerModel posted = unsettled::recordOf<CustomerModel>(written.body).value_or(sent);
        writes::Outcome<CustomerModel> saved = written;
        if (uuid::isEmpty(saved.record.id.value_or(QString())))
            saved.record = posted;
        savedOrCarried(posted, saved, std::move(onSave), isFromSale);
        break;
    }
    case Kind::Stale:
        if (written.verdict.kind == SaleFreshness::Kind::Changed && *fresh) {
            // The form takes the server's copy; what was typed must be typed again over it.
            m_serverCopy = **fresh;
            currentCustomer = **fresh;
            CustomerModel copy = **fresh;
            copy.last_modified_by = sent.last_modified_by;
            editCustomer = copy;
        }
        App::error(title, translate(written.verdict.message));
        break;
    case Kind::Refused:
        // The form stays open with everything typed, so the user can press save again.
        if (!written.told)
            App::error(title, refusal(written));
        break;
    case Kind::Unknown:
        break;
    }
}

record_write::Carry<CustomerModel> CustomerDetailController::formCarry()
{
    QPointer<CustomerDetailController> self(this);
    const QString formKey = m_formKey;
    const std::optional<QString> id = editCustomer().id;
    // The form of this record only: another customer opened on it since carries nothing over.
    return customer_check::carryOf([self, formKey, id]() -> std::optional<CustomerModel> {
        if (!self
            || (uuid::isEmpty(id.value_or(QString())) ? self->m_formKey != formKey : self->editCustomer().id != id))
            return std::nullopt;
        return self->editCustomer();
    });
}

void CustomerDetailController::savedOrCarried(
    const CustomerModel &sent, const writes::Outcome<CustomerModel> &written, CustomerCallback onSave, bool isFromSale)
{
    if (!written.carried) {
        afterSaved(sent, written.record, std::move(onSave), isFromSale);
        return;
    }
    const CustomerModel saved = written.compareWith.value_or(written.record);
    const bool isNew = !sent.id || uuid::isEmpty(*sent.id);
    if (isNew)
        saveAddHistory(sent, saved);
    // The form is now an edit of the saved customer, compared on the server with it as posted; what was typed since
    // stays on it.
    m_serverCopy = saved;
    currentCustomer = saved;
    editCustomer = written.record;
}

void CustomerDetailController::saveAddHistory(const CustomerModel &sent, const CustomerModel &saved)
{
    Q_UNUSED(sent);
    QString user = saved.created_by.value_or(QString());
    if (user.isEmpty())
        user = App::authUserName;
    const QString name = saved.getCustomerName();
    const QString id = saved.id.value_or(QString());
    App::SaveHistoryOptions history;
    history.customerId = id;
    history.note = QString();
    history.documentNumber = name;
    history.url = QStringLiteral("customer/") + id;
    App::saveHistory(user, QStringLiteral("User ") + user + QStringLiteral(" create new customer (") + name + u')',
        QStringLiteral("Add Customer"), clock_source::now(), history);
}

void CustomerDetailController::afterSaved(
    const CustomerModel &sent, const CustomerModel &saved, CustomerCallback onSave, bool isFromSale)
{
    m_serverCopy = saved;
    const bool isNew = !sent.id || uuid::isEmpty(*sent.id);
    // A new customer keyed on this page after this one is a new record.
    if (isNew)
        m_formKey = record_write::formKey();
    // The record names who saved it; a new one from the list carries only its creator.
    QString user = saved.last_modified_by.value_or(QString());
    if (user.isEmpty())
        user = saved.created_by.value_or(QString());
    if (user.isEmpty())
        user = App::authUserName;
    if (user.isEmpty())
        user = App::currentUser.username.value_or(QString());
    const QString name = saved.getCustomerName();
    const QString id = saved.id.value_or(QString());
    const QString title
        = isNew ? QStringLiteral("Add") : (sent.is_deleted == true ? QStringLiteral("Delete") : QStringLiteral("Edit"));
    App::SaveHistoryOptions history;
    history.customerId = id;
    history.note = QString();
    history.documentNumber = name;
    history.url = QStringLiteral("customer/") + id;
    App::saveHistory(user,
        QStringLiteral("User ") + user + u' ' + (isNew ? QStringLiteral("create new") : QStringLiteral("edit"))
            + QStringLiteral(" customer (") + name + u')',
        title + QStringLiteral(" Customer"), clock_source::now(), history);

    IUi *ui = ui_port::isInstalled() ? &ui_port::get() : nullptr;
    if (isFromSale) {
        if (ui)
            ui->back();
        if (onSave)
            onSave(saved);
    } else if (nextRoute().isEmpty()) {
        currentCustomer = saved;
        if (ui)
            ui->back();
    } else {
        currentCustomer = saved;
        if (ui) {
            ui->back(); // the form
            ui->back(); // the page beneath it (the list) ...
            // ... gives way to the saved customer's detail page, which takes this controller over.
            ui->navigate(customer_routes::customerDetailAfterSave, {});
        }
    }
    App::alert(translate(QStringLiteral("customer")), translate(QStringLiteral("save_success")));
}

QT_WARNING_POP
