#pragma once

#include "ui/app/coalesced_call.h"
#include "ui/widgets/text_input/text_field_widget.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class CustomerDetailController;
class DropdownBase;
class ImageBoxWidget;

// One text field of the customer form: the translated key as label (only in a window wider than 560)
// and hint, a keyboard button, and the change handler (the code field also on submit).
class CustomerTextFieldWidget : public QWidget
{
    Q_OBJECT
public:
    using KeyboardHandler = std::function<void(const QString &title, const QString &value)>;

    // showLabel: the window is wider than 560 (the form decides, as it knows its window).
    CustomerTextFieldWidget(const QString &value, const QString &labelKey, const QString &hintKey, TextHandler onSubmit,
        KeyboardHandler onKeyboard, TextHandler onChanged, bool showLabel = true, QWidget *parent = nullptr);

    TextFieldWidget *field() const { return m_field; }

private:
    TextFieldWidget *m_field = nullptr;
};

// The fields of the customer form, drawn from the controller's record: photo, code, names, group,
// phones, nationality and gender.
class CustomerScreenDialogAddCustomer : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerScreenDialogAddCustomer(QWidget *parent = nullptr);

    // The field of a record key ("customer_code", "customer_name_en", ...), or null.
    CustomerTextFieldWidget *field(const QString &key) const;
    DropdownBase *groupDropdown() const;
    DropdownBase *genderDropdown() const;
    ImageBoxWidget *imageBox() const;
    void rebuild();

    // Whether a window of this width labels the fields.
    static bool showsLabels(int windowWidth) { return windowWidth > 560; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<CustomerDetailController> m_controller;
    QPointer<QWidget> m_content;
    int m_labelled = -1;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};
