#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/customer_controller/customer_routes.h"
#include "core/models/customer_models/customer_group_model.h"
#include "core/models/customer_models/customer_model.h"
#include "core/writes/record_write.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>

class UploadController;

// One customer: loads it with its active membership cards, prepares an edit, validates and saves a new
// or edited customer with its photo, and deletes it. Serves the detail page and the form alike.
class CustomerDetailController : public Controller
{
    Q_OBJECT
public:
    // The page arguments ("customerId", "nextRoute", "imageFilePath"); none for a form of a new customer.
    explicit CustomerDetailController(QVariantMap arguments = {});
    ~CustomerDetailController() override;

    QPointer<UploadController> uploadController;
    Observable<std::optional<CustomerModel>> currentCustomer;
    Observable<CustomerModel> editCustomer;
    Observable<bool> isLoading { false };
    Observable<QString> title { QStringLiteral("customer") };
    Observable<QString> nextRoute { QStringLiteral("customer_detail") };
    Observable<std::optional<QString>> selectedGender;
    Observable<std::optional<CustomerGroupModel>> selectedCustomerGroup;

    void onInit() override;
    QCoro::Task<void> onLoadCustomerData();

    // --- edit
    // Whether a customer is shown, so that the pencil and the bin have something to act on.
    bool hasCustomer() const;
    QCoro::Task<void> onLoadEditCustomer();
    QCoro::Task<void> _onLoadEditCustomer();

    // --- form fields: keyboard handlers take the translated field key and the current value
    void onKeyboardCodePressed(const QString &title, const QString &value);
    void onKeyboardNameEnPressed(const QString &title, const QString &value);
    void onKeyboardNameKhPressed(const QString &title, const QString &value);
    void onKeyboardPhone1Pressed(const QString &title, const QString &value);
    void onKeyboardPhone2Pressed(const QString &title, const QString &value);
    void onKeyboardNationalityPressed(const QString &title, const QString &value);
    void onCodeValueChanged(const QString &text);
    void onNameEnValueChanged(const QString &text);
    void onNameKhValueChanged(const QString &text);
    void onPhone1ValueChanged(const QString &text);
    void onPhone2ValueChanged(const QString &text);
    void onNationalityValueChanged(const QString &text);
    void onCustomerGroupSeletedValueChanged(const std::optional<CustomerGroupModel> &group);
    void onGenderSeletedValueChanged(const QString &gender);
    void onProfileUpload(const QString &photoName);

    // --- save (customer_detail_controller_save.cpp). A press while a save is under way is ignored.
    QCoro::Task<void> onSaveCustomerPressed(CustomerCallback onSave = {}, bool isFromSale = false);
    // True when the save may go on.
    QCoro::Task<bool> onSaveProfileImage();
    QCoro::Task<void> _onSaveCustomerPressed(CustomerCallback onSave, bool isFromSale);
    QCoro::Task<void> _onSaveCustomer(CustomerCallback onSave, bool isFromSale);
    bool isSaving() const { return m_saving; }
    // The upload name of a picked photo: the time as "yyyyMMddhhmmss" ("hh" the hour of the half-day,
    // 01 to 12) followed by the picked file's name.
    static QString uploadFileName(const DateTime &at, const QString &fileName);

    // --- delete (customer_detail_controller_delete.cpp). A press while a delete is under way is ignored.
    void showConfirmDelete();
    QCoro::Task<void> _onDeletePressed();
    QCoro::Task<void> onDeletePressed();
    QCoro::Task<void> _onDeleteProcess(QString reason);
    bool isDeleting() const { return m_deleting; }

private:
    using Field = std::optional<QString> CustomerModel::*;
    void openKeyboard(const QString &title, const QString &value, Field field);
    void setField(Field field, const QString &text);
    // The post of an edit of a saved customer, after the customer is read again: one changed or deleted elsewhere
    // since this page read it is not saved over.
    QCoro::Task<void> saveEdit(CustomerModel sent, CustomerCallback onSave, bool isFromSale);
    // Everything after a save: the history, the page the save leads to, the success.
    void afterSaved(const CustomerModel &sent, const CustomerModel &saved, CustomerCallback onSave, bool isFromSale);
    // The history of a new customer found saved for a form that is gone.
    static void saveAddHistory(const CustomerModel &sent, const CustomerModel &saved);
    // A save of this form that went through, ended: what follows its success, or, when the form holds what was typed
    // since `sent` was posted, the form takes the saved customer and keeps what was typed, unsaved, for the next
    // press to post as an edit of it.
    void savedOrCarried(const CustomerModel &sent, const writes::Outcome<CustomerModel> &written,
        CustomerCallback onSave, bool isFromSale);
    // What the form typed after a post of its record, carried when that post went through.
    record_write::Carry<CustomerModel> formCarry();

    QVariantMap m_arguments;
    bool m_saving = false;
    bool m_deleting = false;
    // The key of a new customer's form, given when it opened: its post is kept under it.
    QString m_formKey = record_write::formKey();
    // The customer as this page last read or saved it: an edit is refused when the server's copy differs from it.
    std::optional<CustomerModel> m_serverCopy;
};
