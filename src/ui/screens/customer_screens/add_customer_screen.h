#pragma once

#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "ui/app/page_controller.h"
#include "ui/layouts/desktop_responsive_view.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class ButtonWidget;
class CustomerScreenDialogAddCustomer;
class LoadingOverlayWidget;

// The customer form page in both layouts: title, the fields under the busy overlay (framed in the large
// layout), and "cancel" and "save" below.
class AddCustomerLargeScreen : public QWidget
{
    Q_OBJECT
public:
    AddCustomerLargeScreen(bool isFromSale, CustomerCallback onSave, bool large, QWidget *parent = nullptr);

    CustomerDetailController *controller() const { return m_controller; }
    CustomerScreenDialogAddCustomer *form() const { return m_form; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    ButtonWidget *saveButton() const { return m_save; }
    ButtonWidget *cancelButton() const { return m_cancel; }

private:
    QPointer<CustomerDetailController> m_controller;
    CustomerScreenDialogAddCustomer *m_form = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    ButtonWidget *m_save = nullptr;
    ButtonWidget *m_cancel = nullptr;
};

// The form route. Arguments: "isFromSale", "onCustomerSave", and for a new controller "customerId",
// "nextRoute" and "imageFilePath".
class AddCustomerScreenWidget : public DesktopResponsiveView
{
    Q_OBJECT
public:
    explicit AddCustomerScreenWidget(const QVariantMap &arguments = {}, QWidget *parent = nullptr);
    CustomerDetailController *controller() const { return m_controller.get(); }
    AddCustomerLargeScreen *view() const { return qobject_cast<AddCustomerLargeScreen *>(currentView()); }

private:
    static QVariantMap controllerArguments(const QVariantMap &arguments);
    PageController<CustomerDetailController> m_controller;
};
