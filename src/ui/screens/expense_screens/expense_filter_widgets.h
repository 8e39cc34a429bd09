#pragma once

#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class ExpenseController;
class FilterDateBoxWidget;
class DropdownBase;

// The filter form of the expense list: the title, the date box, the category, item and user choices and
// the "search" button. The panel hides default and built-in users; the sheet lists every user.
class ExpenseFilterForm : public QWidget
{
    Q_OBJECT
public:
    ExpenseFilterForm(bool isSheet, std::function<void()> onSearch, QWidget *parent = nullptr);

    FilterDateBoxWidget *dateBox() const;
    // "category", "item" or "user".
    DropdownBase *dropdown(const QString &which) const;
    QWidget *searchButton() const;
    void rebuild();

private:
    QPointer<ExpenseController> m_controller;
    bool m_isSheet;
    std::function<void()> m_onSearch;
    QPointer<QWidget> m_content;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};

// The filter column beside the list on windows 800 wide or more; it stays after "search".
class ExpenseFilterPanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ExpenseFilterPanelWidget(QWidget *parent = nullptr);
    ExpenseFilterForm *form() const { return m_form; }

private:
    ExpenseFilterForm *m_form = nullptr;
};

// The filter of narrow windows, opened as a bottom sheet 60 % of the window high; "search" applies it
// and closes the sheet.
class ExpenseBottomSheetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ExpenseBottomSheetWidget(QWidget *parent = nullptr);
    ExpenseFilterForm *form() const { return m_form; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ExpenseFilterForm *m_form = nullptr;
};
