#pragma once

#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "ui/app/page_controller.h"
#include "ui/layouts/desktop_responsive_view.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class CustomerDetailInfoScreenWidget;
class LoadingOverlayWidget;
class TapSurface;

// The customer detail page of the controller's customer: app bar with back, edit and delete, and the
// information card under the busy overlay.
class CustomerDetailLargeSreen : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerDetailLargeSreen(QWidget *parent = nullptr);

    CustomerDetailController *controller() const { return m_controller; }
    CustomerDetailInfoScreenWidget *info() const { return m_info; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    TapSurface *editButton() const { return m_edit; }
    TapSurface *deleteButton() const { return m_delete; }
    TapSurface *backButton() const { return m_back; }

private:
    void updateActions();

    QPointer<CustomerDetailController> m_controller;
    CustomerDetailInfoScreenWidget *m_info = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    TapSurface *m_edit = nullptr;
    TapSurface *m_delete = nullptr;
    TapSurface *m_back = nullptr;
};

// The detail page opened from a customer row: its controller reads the arguments "customerId" and
// "nextRoute".
class CustomerDetailScreenWidget : public DesktopResponsiveView
{
    Q_OBJECT
public:
    explicit CustomerDetailScreenWidget(const QVariantMap &arguments = {}, QWidget *parent = nullptr);
    CustomerDetailController *controller() const { return m_controller.get(); }
    CustomerDetailLargeSreen *view() const { return qobject_cast<CustomerDetailLargeSreen *>(currentView()); }

private:
    PageController<CustomerDetailController> m_controller;
};

// The detail page that replaces the list after a new customer's save: it takes the live controller over
// and shows its saved customer.
class CustomerDetailScreen : public DesktopResponsiveView
{
    Q_OBJECT
public:
    explicit CustomerDetailScreen(QWidget *parent = nullptr);
    CustomerDetailController *controller() const { return m_controller.get(); }
    CustomerDetailLargeSreen *view() const { return qobject_cast<CustomerDetailLargeSreen *>(currentView()); }

private:
    PageController<CustomerDetailController> m_controller { this, true };
};
