#pragma once

#include "core/models/expense_models/expense_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/widgets/kpi_widget.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class ExpenseController;
class FilterChipWidget;
class ClearAllWidget;
class LabelStatusWidget;
class PagedListWidget;
class QMenu;
class QToolButton;
class TextWidget;

// One total tile of the expense list.
class ExpenseKPIWidget : public KPIWidget
{
    Q_OBJECT
public:
    ExpenseKPIWidget(const QString &title, const QString &value, const QColor &color,
        std::optional<double> titleSize = std::nullopt, std::optional<double> valueSize = std::nullopt,
        std::optional<int> height = std::nullopt, QWidget *parent = nullptr);
};

// One expense: the currency badge (wide rows), the item, the date and payment type, the note, who spent it,
// the sync mark, the amount and, for an expense of the open shift, the menu with "edit" and "delete".
class ExpenseListTileWidget : public QWidget
{
    Q_OBJECT
public:
    using Handler = std::function<void(const ExpenseModel &)>;
    using MenuHandler = std::function<void(const QString &, const ExpenseModel &)>;

    ExpenseListTileWidget(const QColor &color, const ExpenseModel &expense, bool isWide, Handler onDetail,
        MenuHandler onMenu, QWidget *parent = nullptr);

    const ExpenseModel &expense() const { return m_expense; }
    bool isWide() const { return m_wide; }
    QWidget *badge() const { return m_badge; }
    QString itemText() const;
    QString byText() const;
    QString amountText() const;
    LabelStatusWidget *syncMark() const { return m_sync; }
    QToolButton *menuButton() const { return m_menuButton; }
    // The row menu as the three dots open it (the caller owns it).
    QMenu *buildMenu();
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ExpenseModel m_expense;
    bool m_wide;
    Handler m_onDetail;
    MenuHandler m_onMenu;
    QWidget *m_badge = nullptr;
    TextWidget *m_item = nullptr;
    TextWidget *m_by = nullptr;
    TextWidget *m_amount = nullptr;
    LabelStatusWidget *m_sync = nullptr;
    QToolButton *m_menuButton = nullptr;
};

// The rows of the loaded expenses, oldest first; "empty_record" when there are none.
class ExpenseCardWidget : public QWidget
{
    Q_OBJECT
public:
    ExpenseCardWidget(const std::vector<ExpenseModel> &expenses, const QColor &color, bool isWide,
        ExpenseListTileWidget::Handler onDetail, ExpenseListTileWidget::MenuHandler onMenu, QWidget *parent = nullptr);
    QList<ExpenseListTileWidget *> rows() const;
};

// The totals, the chips of the filters in force and the pull-to-refresh list of the rows.
class ExpenseScreenWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ExpenseScreenWidget(QWidget *parent = nullptr);

    QList<ExpenseKPIWidget *> tiles() const;
    QList<FilterChipWidget *> chips() const;
    FilterChipWidget *chip(const QString &name) const;
    ClearAllWidget *clearAll() const;
    PagedListWidget *list() const { return m_list; }
    ExpenseCardWidget *card() const;
    QList<ExpenseListTileWidget *> rows() const;
    // Redraws now instead of on the next turn of the event loop (tests).
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildTiles();
    void rebuildChips();
    void rebuildRows();
    int widthClass() const;

    QPointer<ExpenseController> m_controller;
    QWidget *m_tiles = nullptr;
    QWidget *m_chips = nullptr;
    PagedListWidget *m_list = nullptr;
    int m_widthClass = -1;
    CoalescedCall m_tilesCall { this, [this] { rebuildTiles(); } };
    CoalescedCall m_chipsCall { this, [this] { rebuildChips(); } };
    CoalescedCall m_rowsCall { this, [this] { rebuildRows(); } };
};
