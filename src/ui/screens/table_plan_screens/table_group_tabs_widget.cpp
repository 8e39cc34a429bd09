/*
 * Shows table groups as a row of buttons and shares the parent's width among them. The owner calls
 * setGroups as often as it likes; a text key made from the groups decides whether the buttons are
 * rebuilt. Button widths are set after each rebuild with visible tabs and again whenever the
 * parent is resized.
 */
#include "ui/screens/table_plan_screens/table_group_tabs_widget.h"

#include "ui/screens/table_plan_screens/table_plan_drawer_widgets.h"
#include "ui/widgets/clear_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <algorithm>

TableGroupTabsWidget::TableGroupTabsWidget(
    Params params, std::function<void(const TableGroupModel &)> onTap, QWidget *parent)
    : QWidget(parent), m_params(params), m_onTap(std::move(onTap))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
}

void TableGroupTabsWidget::setGroups(const std::vector<TableGroupModel> &groups)
{
    QString key;
    // A selected group 3 named "Hall", with no second name, adds "3*Hall;". A field left out of
    // this key does not cause a rebuild when it changes.
    for (const TableGroupModel &g : groups)
        key += QString::number(g.id.value_or(0)) + (g.is_selected ? u'*' : u'-')
            + g.table_group_name_en.value_or(QString()) + g.table_group_name_kh.value_or(QString()) + u';';
    // An empty list gives an empty key, equal to the initial m_key; m_built lets that first call
    // through so that visibility is still set.
    if (m_built && key == m_key)
        return;
    m_built = true;
    m_key = key;
    clearLayout(layout());
    m_buttons.clear();
    const bool shown = !m_params.hideSingleGroup || groups.size() > 1;
    setVisible(shown);
    if (!shown)
        return;
    for (const TableGroupModel &g : groups) {
        auto *b = new TableGroupButtonWidget(g, m_params.height, m_onTap, this, m_params.alwaysBold);
        layout()->addWidget(b);
        m_buttons.append(b);
    }
    // One filter on the parent is enough however often the groups change, so the flag stops it
    // from being installed again.
    if (parentWidget() && !m_watchesRoom) {
        parentWidget()->installEventFilter(this);
        m_watchesRoom = true;
    }
    fitTabs();
}

void TableGroupTabsWidget::fitTabs()
{
    if (m_params.minTabWidth <= 0 || m_buttons.isEmpty())
        return;
    // The wanted width where the row has room for every tab, else an equal share of the room (a phone's
    // dialog): no tab stands half outside it. A label longer than its share still shows whole, and scrolls.
    const int room = parentWidget() ? parentWidget()->width() : 0;
    const int share = room > 0 ? room / int(m_buttons.size()) : m_params.minTabWidth;
    // With a room of 300, four tabs and a wanted width of 100, the share is 75; a button whose
    // label needs 90 gets 90, the others 75.
    for (TableGroupButtonWidget *b : m_buttons)
        b->setMinimumWidth(std::max(std::min(m_params.minTabWidth, share), b->minimumSizeHint().width()));
}

bool TableGroupTabsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitTabs();
    return QWidget::eventFilter(watched, event);
}
