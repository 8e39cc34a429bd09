#pragma once

#include "core/controllers/sale_controllers/sale_open_item_controller.h"
#include "ui/app/page_controller.h"

#include <QWidget>
#include <functional>

class OpenItemNotesWidget;
class SaleKeypadWidget;
class TextFieldSearchWidget;

// The body of the open-item dialog: on the left the name field over the product's saved names, on the
// right the sale keypad for the price. Names and prices go to the opener as they change.
class SaleOpenItemModalWidget : public QWidget
{
    Q_OBJECT
public:
    using NameHandler = std::function<void(bool isNameExist, const QString &name)>;
    using PriceHandler = std::function<void(const QString &price)>;

    SaleOpenItemModalWidget(
        PriceHandler onPriceChanged, NameHandler onNameChanged, int productId, QWidget *parent = nullptr);

    SaleOpenItemController *controller() const { return m_controller; }
    int productId() const { return m_productId; }
    TextFieldSearchWidget *nameField() const { return m_name; }
    SaleKeypadWidget *keypad() const { return m_keypad; }
    OpenItemNotesWidget *notes() const { return m_notes; }

Q_SIGNALS:
    // The name flag just handed over: whether the name is one of the saved names.
    void nameHandedOver(bool isNameExist);

private:
    void handName(bool isNameExist, const QString &name);

    PageController<SaleOpenItemController> m_controller;
    PriceHandler m_onPriceChanged;
    NameHandler m_onNameChanged;
    int m_productId;
    TextFieldSearchWidget *m_name = nullptr;
    SaleKeypadWidget *m_keypad = nullptr;
    OpenItemNotesWidget *m_notes = nullptr;
};
