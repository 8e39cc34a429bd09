#include "core/controllers/customer_controller/customer_detail_controller.h"

#include "core/app/app.h"
#include "core/app/post_match.h"
#include "core/app/unsettled_earlier.h"
#include "core/controllers/upload_controllers/upload_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"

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
    const std::optional<std::vector<CustomerModel>> rows = co_await save_check::queryRows<CustomerModel>(query);
    if (!rows)
        co_return Answer::unreadable();
    for (const CustomerModel &c : *rows) {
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
    const QString body = json::dump(sent.toJson());
    const bool isNew = !sent.id || uuid::isEmpty(*sent.id);
    // Only a new customer is checked when its answer is lost: posting an edit again makes no second record.
    auto posting = isNew ? unsettled::postKept(QStringLiteral("customer/Save"), body, { kKind, kNewKey, body })
                         : API::POST(App::localApi, QStringLiteral("customer/Save"), body);
    const POSTResponse r = co_await posting;
    if (!self)
        co_return;
    if (isNew && r.isOutcomeUnknown()) {
        // Not found, it ends as any failed save of this form does.
        auto check = unsettled::settleKept<CustomerModel>({ kKind, kNewKey, body },
            translate(QStringLiteral("customer")), QStringLiteral("save_failed"), findNewCustomer);
        const save_check::Answer<CustomerModel> answer = co_await check;
        if (self && answer.found)
            afterSaved(sent, *answer.found, std::move(onSave), isFromSale);
        co_return;
    }
    std::optional<CustomerModel> saved;
    if (r.isSuccess) {
        try {
            saved = CustomerModel::fromJson(json::parse(r.content));
        } catch (const JsonError &) {
            saved.reset(); // a reply that is not the saved customer is not a save
        }
    }
    if (!saved) {
        // The form stays open with everything typed, so the user can press save again.
        App::error(translate(QStringLiteral("customer")), translate(QStringLiteral("save_failed")));
        co_return;
    }
    afterSaved(sent, *saved, std::move(onSave), isFromSale);
}

void CustomerDetailController::afterSaved(
    const CustomerModel &sent, const CustomerModel &saved, CustomerCallback onSave, bool isFromSale)
{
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
