/*
 * Builds the dialog for editing the size and shape of tables, group by group. The editor hands the
 * groups to a controller, and from then on fields, rows and group buttons send changes there
 * instead of keeping the data themselves. Change signals for loading and groups lead back to a
 * redraw, which throws old rows away and builds new ones from the controller. The action row is a
 * separate widget that finds the same type of controller through the registry. On apply, the
 * edited groups leave the dialog as JSON text, the form in which they came in.
 */
#include "ui/screens/table_plan_screens/table_modify_list_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/table_plan_controllers/table_modify_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "core/models/json_codec.h"
#include "ui/screens/table_plan_screens/choose_sale_modal_widget.h"
#include "ui/screens/table_plan_screens/table_modify_single_widget.h"
#include "ui/screens/table_plan_screens/table_plan_drawer_widgets.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_form_field_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {


// The stored value also serves as the visible label, so shape names are shown untranslated.
QList<DropdownItem<QString>> shapeItems(const QStringList &shapes)
{
    QList<DropdownItem<QString>> items;
    for (const QString &s : shapes)
        items.append({ s, s });
    return items;
}

} // namespace

// --- header

THeadWidget::THeadWidget(const QStringList &titleKeys, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    TextWidget::Style st;
    st.size = 14;
    st.weight = 700;
    st.color = textColor();
    for (int i = 0; i < titleKeys.size(); ++i) {
        auto *t = new TextWidget(translate(titleKeys.at(i)), st, this);
        m_titles.append(t);
        // Stretch factors come from the table that the rows below also use, which keeps titles
        // above their columns. A title past the fourth gets factor 1 instead of an index beyond
        // the four used here.
        row->addWidget(t, i < 4 ? kTableModifyColumns[i] : 1);
    }
}

QStringList THeadWidget::texts() const
{
    QStringList out;
    for (const TextWidget *t : m_titles)
        out.append(t->text());
    return out;
}

// --- shape cell

DropdownFormFieldTableCellWidget::DropdownFormFieldTableCellWidget(const QStringList &items,
    const std::optional<QString> &value, const QString &hint, std::function<void(const QString &)> onChanged,
    QWidget *parent)
    : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    DropdownButtonFormFieldWidget<QString>::Options o;
    o.label = QString();
    o.hint = hint;
    o.items = shapeItems(items);
    // An empty shape string is turned into no value, so a table with an empty shape is treated
    // like one that has none.
    o.value = value && !value->isEmpty() ? value : std::nullopt;
    o.onChanged = std::move(onChanged);
    m_dropdown = new DropdownButtonFormFieldWidget<QString>(std::move(o), this);
    l->addWidget(m_dropdown);
}

// --- one row

TableModifyRowWidget::TableModifyRowWidget(TableModifyController *controller, int index, QWidget *parent)
    : QWidget(parent)
{
    // The row works on a copy taken at build time. Later changes in the controller do not reach
    // its fields by themselves; they show when the row is built anew.
    const TableModel table = controller->getTable(index);
    // The callbacks below can outlive the controller. QPointer turns null when the controller is
    // destroyed, so each callback tests it first.
    QPointer<TableModifyController> c = controller;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 2, 10, 2);
    row->setSpacing(8);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    TextWidget::Style st;
    st.size = 14;
    st.color = textColor();
    m_name = new TextWidget(table.table_name.value_or(QString()), st, this);
    names->addWidget(m_name);
    st.size = 11;
    st.italic = true;
    names->addWidget(new TextWidget(table.table_group_name.value_or(QString()), st, this));
    row->addLayout(names, kTableModifyColumns[0]);
    // Both size fields are made here because they differ just in name and value. The name does
    // double duty: it is the translation key of the label and the identifier by which the
    // controller tells width from height, so it must not be replaced by translated text.
    const auto sizeField = [&](const QString &field, const std::optional<double> &value) {
        TextFormFieldWidget::Options o;
        o.label = translate(field);
        return new TextFormFieldWidget(
            [c, index, field](const QString &) {
                if (c)
                    c->onRowKeyboardPressed(index, field);
            },
            [c, index, field](const QString &text) {
                if (c)
                    c->onRowValueChanged(index, field, text);
            },
            tableSizeText(value), o, this);
    };
    m_width = sizeField(QStringLiteral("width"), table.width);
    m_height = sizeField(QStringLiteral("height"), table.height);
    row->addWidget(m_width, kTableModifyColumns[1]);
    row->addWidget(m_height, kTableModifyColumns[2]);
    m_shape = new DropdownFormFieldTableCellWidget(
        { QStringLiteral("Rectangle"), QStringLiteral("Circle") }, table.shape,
        translate(QStringLiteral("select_a_table_shape")),
        [c, index](const QString &shape) {
            // A shape choice goes to the controller with the row index, just like the sizes, so
            // the three inputs of a row end up on the same table.
            if (c)
                c->onRowShapeChanged(index, shape);
        },
        this);
    row->addWidget(m_shape, kTableModifyColumns[3]);
}

QString TableModifyRowWidget::name() const
{
    return m_name->text();
}

// --- the editor

TableModifyListWidget::TableModifyListWidget(const std::vector<TableGroupModel> &groups, QWidget *parent)
    : QWidget(parent), m_controller(this, false)
{
    setObjectName(QStringLiteral("tableModifyList"));
    setFixedSize(920, ChooseSaleModalWidget::panelHeight());
    TableModifyController *c = m_controller;
    // The groups must be handed over before the rest is built: the apply-all texts, the shape
    // list, the group buttons and the rows below are read from the controller.
    c->onAssignTableGroup(groups);
    QPointer<TableModifyController> pc = c;

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(6);
    // This holder stays for the life of the editor; a redraw replaces just the buttons in it, so
    // the row keeps its place above the apply-all fields.
    m_groups = new QWidget(content);
    auto *groupRow = new QHBoxLayout(m_groups);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setSpacing(6);
    col->addWidget(m_groups);

    auto *apply = new QHBoxLayout;
    apply->setSpacing(8);
    const auto applyField = [&](const QString &field, const QString &text) {
        TextFormFieldWidget::Options o;
        o.label = translate(field);
        return new TextFormFieldWidget(
            [pc, field](const QString &) {
                if (pc)
                    pc->onApplyAllKeyboardPressed(field);
            },
            [pc, field](const QString &typed) {
                if (!pc)
                    return;
                // Whatever is not "width" is stored as height, which fits the two calls below. A
                // third field made with this helper would need its own branch. Typing here just
                // stores the text; the tables themselves are changed through the apply-all action.
                if (field == QStringLiteral("width"))
                    pc->applyAllWidth = typed;
                else
                    pc->applyAllHeight = typed;
            },
            text, o, content);
    };
    m_applyWidth = applyField(QStringLiteral("width"), c->applyAllWidth());
    m_applyHeight = applyField(QStringLiteral("height"), c->applyAllHeight());
    apply->addWidget(m_applyWidth, 1);
    apply->addWidget(m_applyHeight, 1);
    DropdownButtonFormFieldWidget<QString>::Options so;
    so.label = QString();
    so.hint = translate(QStringLiteral("select_a_table_shape"));
    // The choices come from the controller here and no initial value is set, so nothing is chosen
    // for all tables until the user picks a shape.
    so.items = shapeItems(c->tableShapes());
    so.onChanged = [pc](const QString &shape) {
        if (pc)
            pc->applyAllShape = shape;
    };
    m_applyShape = new DropdownButtonFormFieldWidget<QString>(std::move(so), content);
    apply->addWidget(m_applyShape, 1);
    col->addLayout(apply);
    // The keyboard's text shows in the apply-all fields; typing there is already shown.
    connect(&c->applyAllWidth, &ObservableBase::changed, this, [this, pc] {
        if (pc && m_applyWidth->text() != pc->applyAllWidth())
            m_applyWidth->setControllerInput(pc->applyAllWidth());
    });
    connect(&c->applyAllHeight, &ObservableBase::changed, this, [this, pc] {
        if (pc && m_applyHeight->text() != pc->applyAllHeight())
            m_applyHeight->setControllerInput(pc->applyAllHeight());
    });

    col->addWidget(new THeadWidget({ QStringLiteral("table_name"), QStringLiteral("width"), QStringLiteral("height"),
                                       QStringLiteral("table_shape") },
        content));
    auto *rule = new QFrame(content);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
    col->addWidget(rule);

    auto *rows = new QWidget;
    m_rowList = new QVBoxLayout(rows);
    m_rowList->setContentsMargins(0, 0, 0, 0);
    m_rowList->setSpacing(0);
    // The stretch is the layout's first item and must stay the last one: rows are inserted before
    // it, so a short list stays at the top and the free space falls below.
    m_rowList->addStretch(1);
    auto *scroll = new QScrollArea(content);
    // The row container follows the width of the viewport, which is why the horizontal scroll bar
    // can be switched off and the columns still line up with the titles.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(rows);
    enableDragScroll(scroll);
    ChooseSaleModalWidget::markDialogList(rows);
    col->addWidget(scroll, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_overlay = new LoadingOverlayWidget(content, c->isLoading(), this);
    outer->addWidget(m_overlay);
    // Loading and group changes request a redraw through the same object instead of rebuilding
    // inside the signal.
    connect(&c->isLoading, &ObservableBase::changed, this, [this] { m_redraw.request(); });
    connect(&c->tableGroups, &ObservableBase::changed, this, [this] { m_redraw.request(); });
    // The first drawing is done directly, and comes last because it uses the group holder, the row
    // list and the overlay created above.
    redrawGroups();
    redrawRows();
}

void TableModifyListWidget::redrawGroups()
{
    TableModifyController *c = m_controller;
    if (!c)
        return;
    // Old buttons are hidden so that they vanish at once, but destroyed later by the event loop.
    // If a tap on one of them led to this redraw, the button still exists while its handler
    // finishes.
    for (TableGroupButtonWidget *b : m_groupButtons) {
        b->hide();
        b->deleteLater();
    }
    m_groupButtons.clear();
    QPointer<TableModifyController> pc = c;
    const std::vector<TableGroupModel> &groups = c->tableGroups();
    // With fewer than two groups there is nothing to switch between, so the row is hidden. The old
    // buttons have been discarded by then, so none is left over when the list shrinks from two
    // groups to one.
    m_groups->setVisible(groups.size() >= 2);
    if (groups.size() < 2)
        return;
    // The cast relies on the constructor having given this holder a QHBoxLayout; another layout
    // type there would make it invalid.
    auto *row = static_cast<QHBoxLayout *>(m_groups->layout());
    for (const TableGroupModel &g : groups) {
        auto *b = new TableGroupButtonWidget(
            g, 40,
            [pc](const TableGroupModel &group) {
                if (pc)
                    pc->onTableGroupPressed(group);
            },
            m_groups);
        // Inserting at count() appends. Buttons waiting for deletion may still be counted, but
        // being hidden they take no room, so the new ones keep the order of the groups.
        row->insertWidget(row->count(), b);
        m_groupButtons.append(b);
    }
}

void TableModifyListWidget::redrawRows()
{
    TableModifyController *c = m_controller;
    if (!c)
        return;
    // The busy state is set before the early return below, so the overlay is switched on when
    // loading starts and off again by the redraw that follows its end.
    m_overlay->setBusy(c->isLoading());
    // Rows are discarded even if the table count is unchanged, because each is tied to an index
    // and to values copied when it was built. As with the group buttons, deletion is put off so
    // that a row is not destroyed in the middle of its own event.
    for (TableModifyRowWidget *r : m_rows) {
        r->hide();
        r->deleteLater();
    }
    m_rows.clear();
    if (m_empty) {
        m_empty->hide();
        m_empty->deleteLater();
        // Clearing the pointer keeps the next redraw from touching a placeholder that has already
        // been destroyed.
        m_empty = nullptr;
    }
    // No rows are built while loading, so nothing can be edited by index in a list about to
    // change. The placeholder goes in at 0, above the stretch.
    if (c->isLoading()) {
        m_empty = new EmptyContentWidget(35);
        m_rowList->insertWidget(0, m_empty);
        return;
    }
    const int n = c->getItemCount();
    for (int i = 0; i < n; ++i) {
        auto *r = new TableModifyRowWidget(c, i);
        // count() - 1 is the position just before the stretch. With the stretch alone in the
        // layout, three rows go in at 0, 1 and 2, and the stretch ends at 3. Hidden old rows do
        // not disturb this, since the stretch is still last.
        m_rowList->insertWidget(m_rowList->count() - 1, r);
        m_rows.append(r);
    }
}

// --- actions

TableModifyListModelActionWidget::TableModifyListModelActionWidget(
    std::function<void(const std::vector<TableGroupModel> &)> onApply, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    // The controller is looked up at each press and not stored, so this widget can be built
    // without a reference to the editor. If none is registered, the lookup gives null and the
    // press changes no table.
    const auto controller = [] { return Registry::instance().find<TableModifyController>(); };
    auto *applyAll = new ButtonSuccessWidget(
        translate(QStringLiteral("apply_all")),
        [controller] {
            // Applying to all tables leaves the dialog open, so the result can still be adjusted
            // or cancelled.
            if (TableModifyController *c = controller())
                c->onApplyAllPressed();
        },
        5, QString(), this);
    row->addWidget(applyAll);
    row->addStretch(1);
    auto *cancel = new ButtonErrorWidget(
        translate(QStringLiteral("cancel")), [] { App::onCloseDialog(); }, 5, this);
    row->addWidget(cancel);
    auto *apply = new ButtonSuccessWidget(
        translate(QStringLiteral("apply")),
        [controller, onApply] {
            TableModifyController *c = controller();
            // The edited groups are copied out before the dialog closes, because closing may take
            // the editor and its controller with it. After that the pointer is merely compared
            // with null, not followed. Without a controller onApply is not called at all, so an
            // empty list is not mistaken for an edit.
            const std::vector<TableGroupModel> edited = c ? c->editedTableGroups() : std::vector<TableGroupModel> {};
            App::onCloseDialog();
            if (onApply && c)
                onApply(edited);
        },
        5, QString(), this);
    row->addWidget(apply);
    // Buttons are stored under their untranslated keys, so a lookup does not depend on the current
    // language.
    m_buttons = { { QStringLiteral("apply_all"), applyAll }, { QStringLiteral("cancel"), cancel },
        { QStringLiteral("apply"), apply } };
}

ButtonWidget *TableModifyListModelActionWidget::button(const QString &key) const
{
    // Three entries make a linear search sufficient; a key that is not among them gives nullptr.
    for (const auto &[k, b] : m_buttons) {
        if (k == key)
            return b;
    }
    return nullptr;
}

// --- the dialog

QWidget *buildTableModifyListDialog(const QVariantMap &args)
{
    using namespace table_modify_dialog;
    // The card helper creates the layout and returns it through this pointer, so the content below
    // must be added after that call.
    QVBoxLayout *col = nullptr;
    QWidget *card = tablePlanDialogCard(QStringLiteral("tableModifyDialog"), args.value(argTitle).toString(), &col);
    std::vector<TableGroupModel> groups;
    // If the text cannot be parsed, the exception leaves before the assignment and groups stays
    // empty. The dialog then still opens, with an editor that starts without groups.
    try {
        groups = json::listFromText<TableGroupModel>(args.value(argTableGroups).toString());
    } catch (const JsonError &) {
    }
    // The editor gets the stretch, so the action row below it keeps its own height at the bottom
    // of the card.
    col->addWidget(new TableModifyListWidget(groups, card), 1);
    const auto onSaved = args.value(argOnSaved).value<UiValueCallback>();
    col->addWidget(new TableModifyListModelActionWidget(
        [onSaved](const std::vector<TableGroupModel> &edited) {
            // The save callback is optional; without it apply just closes the dialog. It is
            // captured by value, since the argument map is gone by the time the button is pressed.
            if (onSaved)
                onSaved(QVariant(json::listToText(edited)));
        },
        card));
    return card;
}
