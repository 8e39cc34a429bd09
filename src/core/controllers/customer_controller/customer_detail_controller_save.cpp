#include "core/controllers/customer_controller/customer_detail_controller.h"

#include "core/app/app.h"
#include "core/controllers/customer_controller/customer_check.h"
#include "core/controllers/upload_controllers/upload_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/plain_post.h"
#include "core/writes/post_match.h"
#include "core/writes/unsettled_earlier.h"

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

namespace {

bool isBlank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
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

bool sameText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.value_or(QString()).trimmed().compare(b.value_or(QString()).trimmed(), Qt::CaseInsensitive) == 0;
}

const QString kKind = QStringLiteral("customer");
// A new customer posted with an outcome that is not known is the station's one kept new customer: the form
// settles it before it posts another.
const QString kNewKey = QStringLiteral("new");

// The check of a kept new customer: the customer by the code typed for it, or, when the server numbers it
// ("New"), by its name and the creation time this station gave it; always as it was posted.
QCoro::Task<save_check::Answer<CustomerModel>> findNewCustomer(unsettled::Post post)
{
    using Answer = save_check::Answer<CustomerModel>;
    const std::optional<CustomerModel> sent = unsettled::bodyAs<CustomerModel>(post);
    if (!sent)
        co_return Answer::notThere();
    const QString code = sent->customer_code.value_or(QString()).trimmed();
    const bool numbered = code.isEmpty() || code == QStringLiteral("New");
    const QString keyword = numbered ? sent->customer_name_en.value_or(QString()).trimmed() : code;
    const QString query = QStringLiteral("customer?keyword=") + API::encodeQueryValue(keyword)
        + QStringLiteral("&$filter=is_deleted eq false&$orderby=created_date desc&$top=20");
    const save_check::Rows<CustomerModel> read = co_await save_check::readRows<CustomerModel>(query);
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
    // A new customer whose outcome is not known is settled before another is posted: found, it is the save.
    if (!editCustomer().id || uuid::isEmpty(*editCustomer().id)) {
        auto settling = unsettled::settleEarlier<CustomerModel>(
            kKind, kNewKey, translate(QStringLiteral("customer")), findNewCustomer);
        const unsettled::Earlier<CustomerModel> earlier = co_await settling;
        if (!self)
            co_return;
        if (earlier.answer.found) {
            const CustomerModel sent = unsettled::bodyAs<CustomerModel>(*earlier.post).value_or(*earlier.answer.found);
            afterSaved(sent, *earlier.answer.found, std::move(onSave), isFromSale);
            co_return;
        }
        if (earlier.blocks())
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
    const QString body = json::dump(sent.toJson());
    unsettled::Post kept = unsettled::identified({ kKind, kNewKey, body });
    kept.label = QStringLiteral("add_customer");
    kept.amount = sent.customer_name_en.value_or(QString());
    auto posting
        = unsettled::postKept(QStringLiteral("customer/Save"), body, kept, unsettled::readsAs<CustomerModel>());
    const POSTResponse r = co_await posting;
    if (!self)
        co_return;
    if (r.isOutcomeUnknown()) {
        // Not found, it ends as any failed save of this form does.
        auto check = unsettled::settleKept<CustomerModel>(
            kept, translate(QStringLiteral("customer")), QStringLiteral("save_failed"), findNewCustomer);
        const save_check::Answer<CustomerModel> answer = co_await check;
        if (self && answer.found)
            afterSaved(sent, *answer.found, std::move(onSave), isFromSale);
        co_return;
    }
    const std::optional<CustomerModel> saved
        = r.isSuccess ? unsettled::recordOf<CustomerModel>(r.content) : std::nullopt;
    if (!saved) {
        // The form stays open with everything typed, so the user can press save again.
        App::error(translate(QStringLiteral("customer")), translate(QStringLiteral("save_failed")));
        co_return;
    }
    afterSaved(sent, *saved, std::move(onSave), isFromSale);
}

QCoro::Task<void> CustomerDetailController::saveEdit(CustomerModel sent, CustomerCallback onSave, bool isFromSale)
{
    QPointer<CustomerDetailController> self(this);
    const QString title = translate(QStringLiteral("customer"));
    const QString what
        = translate(QStringLiteral("edit")) + u' ' + title + QStringLiteral(" (") + sent.getCustomerName() + u')';
    auto reading = customer_check::readNow(sent.id.value_or(QString()));
    const save_check::Answer<CustomerModel> now = co_await reading;
    if (!self)
        co_return;
    if (!now.read) {
        // An edit whose outcome is not known may have gone through; any other save simply did not start.
        if (m_editNotKnown)
            save_check::sayNotRead(title, now.failure, what);
        else
            App::error(title, now.failure);
        co_return;
    }
    if (customer_check::isDeleted(now)) {
        m_editNotKnown.reset();
        App::error(title, translate(QStringLiteral("customer_was_deleted_on_other_devices")));
        co_return;
    }
    // The edit posted before, found held: that was the save.
    if (m_editNotKnown && customer_check::holds(*now.found, *m_editNotKnown)) {
        const CustomerModel posted = *std::exchange(m_editNotKnown, std::nullopt);
        afterSaved(posted, *now.found, std::move(onSave), isFromSale);
        co_return;
    }
    m_editNotKnown.reset();
    if (m_serverCopy && customer_check::changedSince(*now.found, *m_serverCopy)) {
        // The form takes the server's copy; what was typed must be typed again over it.
        m_serverCopy = *now.found;
        currentCustomer = *now.found;
        CustomerModel fresh = *now.found;
        fresh.last_modified_by = sent.last_modified_by;
        editCustomer = fresh;
        App::error(title, translate(QStringLiteral("customer_was_modified_on_other_devices")));
        co_return;
    }
    auto posting = plain_post::post<CustomerModel>(
        QStringLiteral("customer/Save"), json::dump(sent.toJson()), title, what,
        [sent] { return customer_check::findEdited(sent); }, unsettled::readsAs<CustomerModel>());
    const plain_post::End<CustomerModel> end = co_await posting;
    if (!self)
        co_return;
    if (end.ended == plain_post::Ended::NotKnown) {
        m_editNotKnown = sent;
        co_return;
    }
    if (end.ended == plain_post::Ended::Failed) {
        // The form stays open with everything typed, so the user can press save again.
        App::error(title, translate(QStringLiteral("save_failed")));
        co_return;
    }
    const CustomerModel saved
        = end.found.value_or(unsettled::recordOf<CustomerModel>(end.reply.content).value_or(sent));
    afterSaved(sent, saved, std::move(onSave), isFromSale);
}

void CustomerDetailController::afterSaved(
    const CustomerModel &sent, const CustomerModel &saved, CustomerCallback onSave, bool isFromSale)
{
    m_serverCopy = saved;
    const bool isNew = !sent.id || uuid::isEmpty(*sent.id);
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
