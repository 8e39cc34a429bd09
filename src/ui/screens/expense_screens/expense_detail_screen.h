#pragma once

#include "core/controllers/expense_controllers/expense_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QPointer>
#include <QWidget>

class TapSurface;
class TextWidget;

// One line of the detail page: the translated label in bold grey at the left, the value at the right.
class ExpenseDetailScreenTextInfoWidget : public QWidget
{
    Q_OBJECT
public:
    ExpenseDetailScreenTextInfoWidget(const QString &labelKey, const QString &value, QWidget *parent = nullptr);
    QString labelKey() const { return m_key; }
    QString value() const;

private:
    QString m_key;
    TextWidget *m_value = nullptr;
};

// The detail page of the controller's selectedExpense: the app bar (with the edit action for an expense
// of the open shift), the lines and, once it was modified, who created and last modified it.
class ExpenseDetailInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ExpenseDetailInfoWidget(QWidget *parent = nullptr);

    QList<ExpenseDetailScreenTextInfoWidget *> rows() const;
    ExpenseDetailScreenTextInfoWidget *row(const QString &labelKey) const;
    TapSurface *editButton() const;
    QStringList auditLines() const;
    void rebuild();

private:
    QPointer<ExpenseController> m_controller;
    QPointer<QWidget> m_content;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};

// The detail route; it borrows the list's controller.
class ExpenseDetailScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ExpenseDetailScreen(QWidget *parent = nullptr);
    ExpenseDetailInfoWidget *view() const { return m_view; }

private:
    PageController<ExpenseController> m_controller { this, false };
    ExpenseDetailInfoWidget *m_view = nullptr;
};
