/*
 * Builds the form in which one table's size and shape are edited, and returns the result to the
 * opener as JSON. The dialog builder parses the table from its arguments and places the form in a
 * card; the constructor loads the table into the controller, whose copy supplies what the fields
 * first show. From then on edits go to the controller, the copy's change signal requests a redraw,
 * and the redraw writes back just the fields that disagree with the copy.
 */
#include "ui/screens/table_plan_screens/table_modify_single_widget.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/table_plan_controllers/table_modify_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "core/models/json_codec.h"
#include "ui/screens/table_plan_screens/choose_sale_modal_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_input/text_form_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>


TableModifySingleWidget::TableModifySingleWidget(
    std::function<void(const TableModel &)> onConfirmed, const TableModel &table, QWidget *parent)
    : QWidget(parent), m_controller(this, false)
{
    setObjectName(QStringLiteral("tableModifySingle"));
    setFixedWidth(500);
    TableModifyController *c = m_controller;
    // Has to run before the fields are made, since they take their first values from the copy this
    // call sets up.
    c->onInitState(table);
    // A QPointer turns null when the controller is destroyed, so a callback that outlives it does
    // nothing.
    QPointer<TableModifyController> pc = c;
    const TableModel &copy = c->tableCopy();

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    TextFieldWidget::Options no;
    no.hintText = translate(QStringLiteral("table_name"));
    no.isUseLabelText = true;
    no.readyOnly = true;
    m_name = new TextFieldWidget(copy.table_name.value_or(QString()), no, this);
    col->addWidget(m_name);
    // The field key does two jobs: it is translated for the label, and it tells the controller
    // whether "width" or "height" is being edited.
    const auto sizeField = [&](const QString &field, const std::optional<double> &value) {
        TextFormFieldWidget::Options o;
        o.label = translate(field);
        auto *f = new TextFormFieldWidget(
            [pc, field](const QString &) {
                if (pc)
                    pc->onKeyboardPressed(field);
            },
            [pc, field](const QString &text) {
                if (pc)
                    pc->onValuechanged(field, text);
            },
            tableSizeText(value), o, this);
        col->addWidget(f);
        return f;
    };
    m_width = sizeField(QStringLiteral("width"), copy.width);
    m_height = sizeField(QStringLiteral("height"), copy.height);
    DropdownButtonFormFieldWidget<QString>::Options so;
    so.label = QString();
    so.hint = translate(QStringLiteral("select_a_table_shape"));
    for (const QString &s : c->tableShapes())
        so.items.append({ s, s });
    so.value = copy.shape;
    so.onChanged = [pc](const QString &shape) {
        if (pc)
            pc->onShapeChanged(shape);
    };
    m_shape = new DropdownButtonFormFieldWidget<QString>(std::move(so), this);
    col->addWidget(m_shape);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_cancel = new ButtonErrorWidget(
        translate(QStringLiteral("cancel")), [] { App::onCloseDialog(); }, 5, this);
    row->addWidget(m_cancel);
    m_confirm = new ButtonSuccessWidget(
        translate(QStringLiteral("confirm")),
        [pc, onConfirmed] {
            if (!pc)
                return;
            // Held by value, so the table stays valid whatever the callback does to the controller
            // or the dialog.
            const TableModel confirmed = pc->onConfirmPressed();
            if (onConfirmed)
                onConfirmed(confirmed);
        },
        5, QString(), this);
    row->addWidget(m_confirm);
    col->addLayout(row);
    connect(&c->tableCopy, &ObservableBase::changed, this, [this] { m_redraw.request(); });
}

void TableModifySingleWidget::redraw()
{
    TableModifyController *c = m_controller;
    if (!c)
        return;
    // The fields follow the copy when the keyboard or the shape changed it; typing is already shown.
    const TableModel &copy = c->tableCopy();
    // Compares numbers rather than texts: while the field's text reads as 80 and the copy holds
    // 80, the text is left as typed.
    const auto follow = [](TextFormFieldWidget *f, const std::optional<double> &v) {
        const std::optional<double> shown = TableModifyController::number(f->text());
        if (shown != v)
            f->setControllerInput(tableSizeText(v));
    };
    follow(m_width, copy.width);
    follow(m_height, copy.height);
    // Relies on the combo box listing the shapes in the order of tableShapes(), as the constructor
    // appended them. A shape not in that list gives -1, which clears the selection.
    const int index = c->tableShapes().indexOf(copy.shape.value_or(QString()));
    if (m_shape->comboBox()->currentIndex() != index) {
        // Keeps the combo box from announcing this change as if the user had picked a shape.
        const QSignalBlocker block(m_shape->comboBox());
        m_shape->comboBox()->setCurrentIndex(index);
    }
}

QWidget *buildTableModifySingleDialog(const QVariantMap &args)
{
    using namespace table_modify_dialog;
    QVBoxLayout *col = nullptr;
    QWidget *card
        = tablePlanDialogCard(QStringLiteral("tableModifySingleDialog"), args.value(argTitle).toString(), &col);
    TableModel table;
    // If parsing throws, the assignment never happens and the form opens on a default-constructed
    // table.
    try {
        table = TableModel::fromJson(json::parse(args.value(argTable).toString()));
    } catch (const JsonError &) {
    }
    const auto onSaved = args.value(argOnSaved).value<UiValueCallback>();
    col->addWidget(new TableModifySingleWidget(
        [onSaved](const TableModel &confirmed) {
            // The table leaves as JSON text, the same form in which it arrived.
            if (onSaved)
                onSaved(QVariant(json::dump(confirmed.toJson())));
        },
        table, card));
    return card;
}

QString tableSizeText(const std::optional<double> &v)
{
    // QString::number drops trailing zeros, so 80.0 shows as "80" and 72.5 as "72.5".
    return v ? QString::number(*v) : QString();
}
