#pragma once

#include "core/controllers/sale_controllers/sale_open_item_controller.h"
#include "core/models/product_models/product_model.h"
#include "ui/app/page_controller.h"

#include <QVariantMap>
#include <QWidget>
#include <functional>

class BackAppBarWidget;
class ButtonWidget;
class LoadingOverlayWidget;
class OpenItemNotesWidget;
class TapSurface;
class TextFieldWidget;

// The full-screen open-item page of tablets and phones: the item name and price fields over the
// product's saved names, cancel and accept below. The price goes to the opener only at accept.
class SaleOpenItemScreen : public QWidget
{
    Q_OBJECT
public:
    using NameHandler = std::function<void(bool isNameExist, const QString &name)>;
    using PriceHandler = std::function<void(const QString &price)>;

    SaleOpenItemScreen(std::function<void()> onAccept, PriceHandler onPriceChanged, NameHandler onNameChanged,
        const QString &title, ProductModel product, QWidget *parent = nullptr);

    // Builds the page from the route's arguments (sale_open_item_screen).
    static QWidget *fromArgs(const QVariantMap &args);

    SaleOpenItemController *controller() const { return m_controller; }
    BackAppBarWidget *appBar() const { return m_bar; }
    TapSurface *deleteButton() const { return m_delete; }
    TextFieldWidget *nameField() const { return m_name; }
    TextFieldWidget *priceField() const { return m_price; }
    OpenItemNotesWidget *notes() const { return m_notes; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    ButtonWidget *cancelButton() const;
    ButtonWidget *acceptButton() const;

private:
    QWidget *buildBody();
    void onAcceptPressed();

    PageController<SaleOpenItemController> m_controller;
    std::function<void()> m_onAccept;
    PriceHandler m_onPriceChanged;
    NameHandler m_onNameChanged;
    ProductModel m_product;
    BackAppBarWidget *m_bar = nullptr;
    TapSurface *m_delete = nullptr;
    TextFieldWidget *m_name = nullptr;
    TextFieldWidget *m_price = nullptr;
    OpenItemNotesWidget *m_notes = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QWidget *m_footer = nullptr;
};
