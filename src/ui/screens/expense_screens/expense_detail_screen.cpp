/*
 * Shows one selected expense as read-only lines of label and value. The screen holds the
 * controller through its PageController and contains a single view, which gets the controller from
 * the Registry. The view redraws itself from selectedExpense whenever that changes, replacing all
 * its content. Its getters find rows, the edit button and the audit lines by type or object name
 * in the current content, so the names set while building must match those searched for.
 */
#include "ui/screens/expense_screens/expense_detail_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Stretch between the two texts pushes the value to the right edge. The key is kept untranslated
// so that callers can identify the row in any language.
ExpenseDetailScreenTextInfoWidget::ExpenseDetailScreenTextInfoWidget(
    const QString &labelKey, const QString &value, QWidget *parent)
    : QWidget(parent), m_key(labelKey)
{
    // row() builds the same name from the key to find this widget, so the prefix must stay equal
    // in both places.
    setObjectName(QStringLiteral("detailRow_") + labelKey);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    TextWidget::Style label;
    label.color = QColor(0x75, 0x75, 0x75);
    label.weight = 700;
    label.size = 14;
    row->addWidget(new TextWidget(translate(labelKey), label, this));
    row->addStretch(1);
    TextWidget::Style st;
    st.color = textColor();
    st.size = 14;
    st.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The value passes through translate() just like the label, so text that matches a language
    // key is shown translated.
    m_value = new TextWidget(translate(value), st, this);
    m_value->setObjectName(QStringLiteral("detailValue"));
    row->addWidget(m_value);
}

// Gives the text as displayed, after translation, not the argument of the constructor.
QString ExpenseDetailScreenTextInfoWidget::value() const
{
    return m_value->text();
}

// Listens to selectedExpense for as long as the view lives. The layout is set before the first
// rebuild(), which adds its content to it.
ExpenseDetailInfoWidget::ExpenseDetailInfoWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<ExpenseController>())
{
    setObjectName(QStringLiteral("expenseDetailInfo"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    connect(&m_controller->selectedExpense, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    rebuild();
}

// Replaces the app bar and all the lines, so widgets returned earlier by the getters are invalid
// afterwards. Without a controller the view stays empty.
void ExpenseDetailInfoWidget::rebuild()
{
    delete m_content.data();
    if (!m_controller)
        return;
    QPointer<ExpenseController> pc = m_controller;
    // A copy, which the edit handler can keep even if the selection changes later. With nothing
    // selected an empty model is used, and the lines are drawn with blank values.
    const ExpenseModel e = m_controller->selectedExpense().value_or(ExpenseModel {});
    auto *content = new QWidget(this);
    m_content = content;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    QWidget *bar = customer_style::appBar(
        translate(m_controller->title()),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        content);
    const auto &shiftId = App::currentCashierShift.id;
    // An expense can be edited only in the shift that is open now. The first test matters: with no
    // open shift, an expense without a shift id would otherwise compare equal and get the button.
    if (shiftId && e.cashier_shift_id == shiftId) {
        const bool hasRecord = m_controller->selectedExpense().has_value();
        auto *edit = appBarIconButton(
            QStringLiteral("edit"),
            [pc, e, hasRecord] {
                if (pc)
                    pc->onEditPresed(hasRecord ? e : ExpenseModel {}, true);
            },
            bar);
        edit->setObjectName(QStringLiteral("editButton"));
        edit->setToolTip(translate(QStringLiteral("edit")));
        // Appended to the layout the app bar already has, so it comes after the items placed
        // there.
        bar->layout()->addWidget(edit);
    }
    col->addWidget(bar);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("expenseDetailBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QStringLiteral("#expenseDetailBody { background: white; }"));
    auto *rows = new QVBoxLayout(body);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(0);
    // Adds a row and a divider one pixel high beneath it, so the last row is followed by a divider
    // too. The order of the calls below is the order on the page.
    auto line = [&](const QString &key, const QString &value) {
        rows->addWidget(new ExpenseDetailScreenTextInfoWidget(key, value, body));
        auto *div = new QFrame(body);
        div->setFrameShape(QFrame::HLine);
        div->setFixedHeight(1);
        div->setStyleSheet(QStringLiteral("background: #eeeeee; border: none;"));
        rows->addWidget(div);
    };
    line(QStringLiteral("reference"), e.reference_number.value_or(QString()));
    line(QStringLiteral("expense_date"), App::dateFormat(e.expense_date));
    line(QStringLiteral("expense_item"), e.expense_item_name.value_or(QString()));
    line(QStringLiteral("expense_category"), e.expense_category_name.value_or(QString()));
    // A missing currency is passed to the formatter as id 0.
    line(QStringLiteral("amount"), App::currencyFormat(e.currency_id.value_or(0), e.amount));
    line(QStringLiteral("shift"), e.cashier_shift_number.value_or(QString()));
    line(QStringLiteral("working_day"), e.working_day_number.value_or(QString()));
    line(QStringLiteral("payment_type"), e.paymen_type.value_or(QString()));
    line(QStringLiteral("by"), e.expense_by.value_or(QString()));
    // Both audit lines hang on the last modifier's name. An expense that was created but has no
    // such name shows neither line, not even the one about its creation.
    if (!e.last_modified_by.value_or(QString()).isEmpty()) {
        rows->addSpacing(16);
        TextWidget::Style st;
        st.color = QColor(0xc1, 0xc1, 0xc1);
        st.size = 13;
        st.alignment = Qt::AlignCenter;
        // The pairs fill the named places "by" and "on" of the translated sentence, so each
        // language can put them in its own order.
        auto *created = new TextWidget(translate(QStringLiteral("created_by_on"),
                                           { { QStringLiteral("by"), e.created_by.value_or(QString()) },
                                               { QStringLiteral("on"), App::dateTimeFormat(e.created_date) } }),
            st, body);
        // Both lines share this name on purpose: auditLines() collects them with one search, the
        // created line first.
        created->setObjectName(QStringLiteral("auditLine"));
        rows->addWidget(created);
        auto *modified = new TextWidget(translate(QStringLiteral("last_modified_by_on"),
                                            { { QStringLiteral("by"), e.last_modified_by.value_or(QString()) },
                                                { QStringLiteral("on"), App::dateTimeFormat(e.last_modified_date) } }),
            st, body);
        modified->setObjectName(QStringLiteral("auditLine"));
        rows->addWidget(modified);
    }
    rows->addStretch(1);

    auto *ground = new customer_style::LinedBackground;
    auto *gl = new QVBoxLayout(ground);
    gl->setContentsMargins(0, 0, 0, 0);
    UIPageCenterWidget::Params page;
    page.width = 800;
    page.child = body;
    page.margin = QMargins(10, 10, 10, 10);
    gl->addWidget(new UIPageCenterWidget(page));
    col->addWidget(ground, 1);
    layout()->addWidget(content);
}

// Searches the whole content tree, as the rows lie several widgets deep inside the page frame.
QList<ExpenseDetailScreenTextInfoWidget *> ExpenseDetailInfoWidget::rows() const
{
    return m_content ? m_content->findChildren<ExpenseDetailScreenTextInfoWidget *>()
                     : QList<ExpenseDetailScreenTextInfoWidget *>();
}

// Takes the untranslated key, for example "amount", which is looked up as "detailRow_amount". Null
// means no such row or no content.
ExpenseDetailScreenTextInfoWidget *ExpenseDetailInfoWidget::row(const QString &labelKey) const
{
    return m_content
        ? m_content->findChild<ExpenseDetailScreenTextInfoWidget *>(QStringLiteral("detailRow_") + labelKey)
        : nullptr;
}

// Null also when the expense does not belong to the open shift, since the button is not created
// then.
TapSurface *ExpenseDetailInfoWidget::editButton() const
{
    return m_content ? m_content->findChild<TapSurface *>(QStringLiteral("editButton")) : nullptr;
}

QStringList ExpenseDetailInfoWidget::auditLines() const
{
    QStringList out;
    if (!m_content)
        return out;
    for (const TextWidget *t : m_content->findChildren<TextWidget *>(QStringLiteral("auditLine")))
        out << t->text();
    return out;
}

// The PageController member is initialised before this body runs, so the controller is already
// held when the view asks the Registry for it.
ExpenseDetailScreen::ExpenseDetailScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("expenseDetailScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_view = new ExpenseDetailInfoWidget(this);
    col->addWidget(m_view);
}
