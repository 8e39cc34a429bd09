#pragma once

#include "core/controllers/expense_controllers/expense_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QPointer>
#include <QWidget>

class ButtonWidget;
class DropdownBase;
class LoadingOverlayWidget;
class TextFieldAreaWidget;
class TextFieldWidget;

// The add and edit form over the controller's editingExpense: reference, category, item, expense-by user,
// amount, payment type and note. Labels show only on windows more than 560 wide; hints always.
class ExpenseFormAddWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ExpenseFormAddWidget(ExpenseController *controller, QWidget *parent = nullptr);

    // "reference", "amount"
    TextFieldWidget *field(const QString &name) const;
    TextFieldAreaWidget *note() const;
    // "category", "item", "user", "paymentType"
    DropdownBase *dropdown(const QString &name) const;
    bool showsLabels() const { return m_labelled == 1; }
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<ExpenseController> m_controller;
    QPointer<QWidget> m_content;
    int m_labelled = -1;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};

// The add and edit route: app bar, the form in a white frame 800 wide under the busy overlay, and the
// footer with "cancel" (closes the page, keeping what was typed) and "save".
class ExpenseAddWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ExpenseAddWidget(QWidget *parent = nullptr);
    ExpenseFormAddWidget *form() const { return m_form; }
    ButtonWidget *saveButton() const { return m_save; }
    ButtonWidget *cancelButton() const { return m_cancel; }

private:
    PageController<ExpenseController> m_controller { this, false };
    ExpenseFormAddWidget *m_form = nullptr;
    ButtonWidget *m_save = nullptr;
    ButtonWidget *m_cancel = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
};
