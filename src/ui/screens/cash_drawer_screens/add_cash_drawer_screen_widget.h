#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class ButtonWidget;
class CashDrawerController;
class DropdownBase;
class QScrollArea;
class TextFieldWidget;

// The form of the add/edit dialog of a movement: currency, amount, the deposit target of a "Cash
// Deposit", a note, and "close" / "accept". It shows the controller's movement (cashDrawerAmount) and
// currency and follows them; typing goes straight to the controller.
class AddCashDrawerAmountForm : public QWidget
{
    Q_OBJECT
public:
    AddCashDrawerAmountForm(bool isLarge, const QString &title, int screenWidth, QWidget *parent = nullptr);

    // 500 wide on a screen wider than 550, else the screen less 60.
    static int formWidth(int screenWidth);

    bool isLarge() const { return m_large; }
    DropdownBase *currencyDropdown() const { return m_currency; }
    TextFieldWidget *amountField() const { return m_amount; }
    TextFieldWidget *depositField() const { return m_deposit; }
    TextFieldWidget *noteField() const { return m_note; }
    ButtonWidget *closeButton() const { return m_close; }
    ButtonWidget *acceptButton() const { return m_accept; }

private:
    void sync();

    QPointer<CashDrawerController> m_controller;
    bool m_large = true;
    DropdownBase *m_currency = nullptr;
    TextFieldWidget *m_amount = nullptr;
    TextFieldWidget *m_deposit = nullptr;
    TextFieldWidget *m_note = nullptr;
    ButtonWidget *m_close = nullptr;
    ButtonWidget *m_accept = nullptr;
};

// The large form: fields with their labels inside the frame.
class AddCashDrawerAmountLargeWidget : public AddCashDrawerAmountForm
{
    Q_OBJECT
public:
    AddCashDrawerAmountLargeWidget(const QString &title, int screenWidth, QWidget *parent = nullptr)
        : AddCashDrawerAmountForm(true, title, screenWidth, parent)
    {
    }
};

// The small form: a bold label above each field.
class AddCashDrawerAmountSmallWidget : public AddCashDrawerAmountForm
{
    Q_OBJECT
public:
    AddCashDrawerAmountSmallWidget(const QString &title, int screenWidth, QWidget *parent = nullptr)
        : AddCashDrawerAmountForm(false, title, screenWidth, parent)
    {
    }
};

// The dialog: the large form on a screen at least 800 wide, else the small one, in a white box that
// scrolls when the screen is too low for it.
class AddCashDrawerScreenWidget : public QWidget
{
    Q_OBJECT
public:
    AddCashDrawerScreenWidget(const QString &title, int screenWidth, int screenHeight, QWidget *parent = nullptr);

    AddCashDrawerAmountForm *form() const { return m_form; }

private:
    AddCashDrawerAmountForm *m_form = nullptr;
    QScrollArea *m_scroll = nullptr;
};

// Builds the dialog from its Ui-port arguments for the current screen size.
QWidget *buildAddCashDrawerDialog(const QVariantMap &args);
