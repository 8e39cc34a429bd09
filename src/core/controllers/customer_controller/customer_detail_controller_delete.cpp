#include "core/controllers/customer_controller/customer_detail_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/customer_controller/customer_controller.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/services/api_service/api.h"
#include "core/writes/record_write.h"
#include "core/writes/records/customer_check.h"

#include <QVariantMap>

void CustomerDetailController::showConfirmDelete()
{
    if (!hasCustomer())
        return;
    QPointer<CustomerDetailController> self(this);
    DialogAction yes;
    yes.label = translate(QStringLiteral("yes"));
    yes.role = DialogAction::Role::Success;
    yes.onPressed = [self] {
        if (self)
            self->_onDeletePressed();
    };
    DialogAction no;
    no.label = translate(QStringLiteral("no"));
    no.role = DialogAction::Role::Error;
    no.onPressed = [] { App::onCloseDialog(); };
    // Without a reason to ask, the dialog stays open until the delete went through, so a failure can be tried
    // again; the reason's page takes its place. No on the left and yes on the right, as every confirmation stands.
    App::confirmDialogBox(translate(QStringLiteral("are_you_sure_you_want_to_delete_this_customer")), {},
        translate(QStringLiteral("delete_customer")), QList<DialogAction> { no, yes });
}

QCoro::Task<void> CustomerDetailController::_onDeletePressed()
{
    QPointer<CustomerDetailController> self(this);
    App::authUser = App::currentUser;
    App::authUserName = App::currentUser.username.value_or(QString());
    if (App::settingValue(71) == QStringLiteral("1")) {
        App::authorized(
            [self] {
                if (self)
                    self->onDeletePressed();
            },
            QStringLiteral("delete_customer"));
        co_return;
    }
    if (App::checkUserPermission(QStringLiteral("delete_customer"))) {
        auto next = onDeletePressed();
        co_await next;
    }
}

QCoro::Task<void> CustomerDetailController::onDeletePressed()
{
    QPointer<CustomerDetailController> self(this);
    if (App::settingValue(72) != QStringLiteral("1")) {
        auto closing = App::onCloseSnackBar();
        co_await closing;
        if (self) {
            auto deleting = _onDeleteProcess(QString());
            co_await deleting;
        }
        co_return;
    }
    if (!ui_port::isInstalled())
        co_return;
    // The picker opens in the confirmation's place (the confirmation closes first: the page would lie under it);
    // leaving it without a reason deletes nothing and leaves the customer's page.
    note_screen::open(
        15, QString(),
        [self](const QString &reason) {
            if (!self)
                return;
            auto accept = [](QPointer<CustomerDetailController> self, QString reason) -> QCoro::Task<void> {
                auto closing = App::onCloseSnackBar();
                co_await closing;
                if (!self)
                    co_return;
                if (ui_port::isInstalled())
                    ui_port::get().back(); // the note picker
                auto deleting = self->_onDeleteProcess(reason);
                co_await deleting;
            };
            accept(self, reason);
        },
        0, true);
}

QCoro::Task<void> CustomerDetailController::_onDeleteProcess(QString reason)
{
    QPointer<CustomerDetailController> self(this);
    if (m_deleting || !hasCustomer())
        co_return;
    m_deleting = true;
    const CustomerModel customer = *currentCustomer();
    const QString id = customer.id.value_or(QString());
    const QString title = translate(QStringLiteral("delete_customer"));
    // A delete of this customer kept with its outcome unknown is read back before it is posted again.
    auto writing = record_write::write(customer_check::deleteWrite(title, customer), this);
    const writes::Outcome<CustomerModel> written = co_await writing;
    if (!self)
        co_return;
    m_deleting = false;
    if (!written.wentThrough()) {
        // Shown, so the user knows the customer is still there; the confirmation stays open.
        if (written.kind == writes::Ended::Refused && !written.told)
            App::error(title, translate(written.message));
        co_return;
    }
    const QString name = customer.getCustomerName();
    const QString user = App::actingUserName();
    App::SaveHistoryOptions history;
    history.customerId = id;
    history.documentNumber = name;
    history.note = reason;
    history.url = QStringLiteral("customer/") + id;
    App::saveHistory(user, QStringLiteral("User ") + user + QStringLiteral(" delete customer (") + name + u')',
        QStringLiteral("Delete Customer"), clock_source::now(), history);

    if (ui_port::isInstalled()) {
        IUi &ui = ui_port::get();
        App::onCloseDialog(); // the confirmation, when no reason was asked
        ui.back(); // the detail page
        // The page now on top gives way to a fresh list.
        ui.back();
        Registry::instance().remove<CustomerController>();
        ui.navigate(customer_routes::customerScreen, {});
    }
    App::alert(translate(QStringLiteral("customer")), translate(QStringLiteral("delete_customer_success")));
}
