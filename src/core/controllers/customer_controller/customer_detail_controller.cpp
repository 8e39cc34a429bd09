/*
 * Loads one customer and holds it in three copies: currentCustomer for display, editCustomer for
 * the form, and m_serverCopy as the state last read. Empty page arguments mean a new customer's
 * form, which loads nothing and settles earlier unsettled posts instead. An edit goes from
 * onLoadEditCustomer, which checks the right to edit, to _onLoadEditCustomer, which refills
 * editCustomer and opens the form. The form's handlers then write to editCustomer and leave
 * currentCustomer alone, so an abandoned edit does not alter what the detail page shows.
 */
#include "core/controllers/customer_controller/customer_detail_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/controllers/upload_controllers/upload_controller.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"
#include "core/writes/records/customer_check.h"

CustomerDetailController::CustomerDetailController(QVariantMap arguments) : m_arguments(std::move(arguments))
{
    // The photo pick belongs to this customer: the upload controller this form brings up goes with it.
    uploadController = Registry::instance().hold<UploadController>(this);
}

CustomerDetailController::~CustomerDetailController() = default;

void CustomerDetailController::onInit()
{
    Controller::onInit();
    if (m_arguments.isEmpty()) {
        // A new customer's form: the customers earlier forms kept with their outcome unknown are read back and told
        // before anything is keyed. None of them is this form's customer.
        record_write::settleOthers<CustomerModel>(
            QString::fromUtf16(customer_check::kNewKind), m_formKey, translate(QStringLiteral("customer")),
            customer_check::findNewCustomer, {},
            [](const unsettled::Post &post, const CustomerModel &found) {
                saveAddHistory(unsettled::recordOf<CustomerModel>(post.body).value_or(found), found);
            },
            customer_check::readsAsPost);
        return;
    }
    // Replaces the default "customer_detail" whenever arguments are given, so callers have to pass
    // a route: a missing key leaves an empty string here.
    nextRoute = m_arguments.value(customer_routes::argNextRoute).toString();
    if (uploadController)
        uploadController->pickedPath = m_arguments.value(customer_routes::argImageFilePath).toString();
    // Started without waiting: onInit returns while the read may still be running, and `isLoading`
    // tells the page when it has ended.
    onLoadCustomerData();
}

QCoro::Task<void> CustomerDetailController::onLoadCustomerData()
{
    QPointer<CustomerDetailController> self(this);
    const QString id = m_arguments.value(customer_routes::argCustomerId).toString();
    // The id goes unquoted into the path: only a UUID or a number is read (a form opened from the sale
    // has none, and reads nothing).
    if (!API::isSafeId(id))
        co_return;
    isLoading = true;
    auto reading = API::GET(App::localApi, customer_check::path(id));
    const GETResponse r = co_await reading;
    if (!self)
        co_return;
    if (r.isSuccess) {
        try {
            // Parsing finishes before the first assignment, so a reply that throws leaves all
            // three copies as they were. They are set together because a later edit is compared
            // with m_serverCopy.
            const CustomerModel customer = CustomerModel::fromJson(json::parse(r.content));
            currentCustomer = customer;
            editCustomer = customer;
            m_serverCopy = customer;
        } catch (const JsonError &) {
            // an unreadable reply changes nothing, like a failed read
        }
    }
    // Reached after a good, a failed and an unreadable reply alike, so the page does not stay in
    // its loading state.
    isLoading = false;
}

bool CustomerDetailController::hasCustomer() const
{
    // A customer without an id does not count, since edit and delete both address the server's
    // record by its id.
    return currentCustomer().has_value() && currentCustomer()->id.has_value();
}

QCoro::Task<void> CustomerDetailController::onLoadEditCustomer()
{
    QPointer<CustomerDetailController> self(this);
    if (!hasCustomer())
        co_return;
    App::authUser = App::currentUser;
    App::authUserName = App::currentUser.username.value_or(QString());
    // With the setting at "1" the edit opens from the authorization's callback and this task ends
    // at once. Otherwise the user's own permission decides, and without it nothing is opened.
    if (App::settingValue(69) == QStringLiteral("1")) {
        App::authorized(
            [self] {
                if (self)
                    self->_onLoadEditCustomer();
            },
            QStringLiteral("edit_customer"));
        co_return;
    }
    if (App::checkUserPermission(QStringLiteral("edit_customer"))) {
        auto open = _onLoadEditCustomer();
        co_await open;
    }
}

QCoro::Task<void> CustomerDetailController::_onLoadEditCustomer()
{
    if (!hasCustomer())
        co_return;
    isLoading = true;
    // A copy through JSON, so the detail page keeps showing the saved values while the form edits.
    CustomerModel copy = CustomerModel::fromJson(currentCustomer()->toJson());
    // Set on the copy, so currentCustomer keeps the name of whoever modified it last.
    copy.last_modified_by = App::actingUserName();
    editCustomer = copy;
    std::optional<CustomerGroupModel> group;
    for (const CustomerGroupModel &g : App::customerGroupList) {
        // The first test is needed because two absent optionals compare equal: a customer without
        // a group would otherwise match a listed group without an id. When nothing matches, the
        // selection is cleared, but the copy keeps its customer_group_id.
        if (copy.customer_group_id && g.id == copy.customer_group_id) {
            group = g;
            break;
        }
    }
    selectedCustomerGroup = group;
    // The form shows the record's gender as it shows its group.
    selectedGender = copy.gender;
    if (ui_port::isInstalled())
        ui_port::get().navigate(customer_routes::addCustomer, {});
    isLoading = false;
}

void CustomerDetailController::openKeyboard(const QString &title, const QString &value, Field field)
{
    // The keyboard can outlive the page, so its callback holds a guarded pointer. `field` is a
    // pointer to a member of CustomerModel, which lets one function serve all the text fields. The
    // refresh is needed because the text was not typed into the field itself, which would
    // otherwise go on showing the old value.
    QPointer<CustomerDetailController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        title,
        [self, field](const QString &text) {
            if (!self)
                return;
            self->editCustomer.raw().*field = text;
            self->editCustomer.refresh();
        },
        value);
}

void CustomerDetailController::setField(Field field, const QString &text)
{
    // Typing needs no redraw: the field shows what was typed.
    editCustomer.raw().*field = text;
}

void CustomerDetailController::onKeyboardCodePressed(const QString &title, const QString &value)
{
    // Like the keyboard handlers below, this one just names the member to fill; a new text field
    // needs such a handler and a matching value handler.
    openKeyboard(title, value, &CustomerModel::customer_code);
}

void CustomerDetailController::onKeyboardNameEnPressed(const QString &title, const QString &value)
{
    openKeyboard(title, value, &CustomerModel::customer_name_en);
}

void CustomerDetailController::onKeyboardNameKhPressed(const QString &title, const QString &value)
{
    openKeyboard(title, value, &CustomerModel::customer_name_kh);
}

void CustomerDetailController::onKeyboardPhone1Pressed(const QString &title, const QString &value)
{
    openKeyboard(title, value, &CustomerModel::phone_1);
}

void CustomerDetailController::onKeyboardPhone2Pressed(const QString &title, const QString &value)
{
    openKeyboard(title, value, &CustomerModel::phone_2);
}

void CustomerDetailController::onKeyboardNationalityPressed(const QString &title, const QString &value)
{
    openKeyboard(title, value, &CustomerModel::nationality);
}

void CustomerDetailController::onCodeValueChanged(const QString &text)
{
    // Clearing the field stores an empty string and not nullopt. The comparisons in customer_check
    // treat the two as the same, so a field emptied that was absent before is no change.
    setField(&CustomerModel::customer_code, text);
}

void CustomerDetailController::onNameEnValueChanged(const QString &text)
{
    setField(&CustomerModel::customer_name_en, text);
}

void CustomerDetailController::onNameKhValueChanged(const QString &text)
{
    setField(&CustomerModel::customer_name_kh, text);
}

void CustomerDetailController::onPhone1ValueChanged(const QString &text)
{
    setField(&CustomerModel::phone_1, text);
}

void CustomerDetailController::onPhone2ValueChanged(const QString &text)
{
    setField(&CustomerModel::phone_2, text);
}

void CustomerDetailController::onNationalityValueChanged(const QString &text)
{
    setField(&CustomerModel::nationality, text);
}

void CustomerDetailController::onCustomerGroupSeletedValueChanged(const std::optional<CustomerGroupModel> &group)
{
    selectedCustomerGroup = group;
    // Id and name change together, so the record cannot name one group and point to another.
    // Choosing no group clears both; otherwise the name stored is the English one.
    editCustomer.update([&group](CustomerModel &c) {
        c.customer_group_id = group ? group->id : std::nullopt;
        c.customer_group_name = group ? group->customer_group_name_en : std::nullopt;
    });
}

void CustomerDetailController::onGenderSeletedValueChanged(const QString &gender)
{
    selectedGender = gender;
    // The selection drives the form's chooser and the record is what gets saved, so both have to
    // be set.
    editCustomer.update([&gender](CustomerModel &c) { c.gender = gender; });
}

void CustomerDetailController::onProfileUpload(const QString &photoName)
{
    // The record holds just the photo's name; the image itself is not handled here.
    editCustomer.update([&photoName](CustomerModel &c) { c.photo = photoName; });
}
