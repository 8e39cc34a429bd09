/*
 * Builds the bill choice dialog of a table: a titled card holding a scrolling wrap of bill tiles
 * and a row of actions. The tiles are made once from the list passed in, and a tap hands the
 * tile's own sale to the callback. The action row instead follows the shared controller,
 * rebuilding its buttons and totals whenever the processing, loading or sales state changes. Both
 * parts read the same processing state, one for its overlay and the other to make its buttons
 * inert.
 */
#include "ui/screens/table_plan_screens/choose_sale_modal_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/table_plan_controllers/table_plan_choose_bill_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/extensions/hex_color.h"
#include "core/languages/language.h"
#include "ui/app/widget_ui.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/icon_button_theme_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TextWidget *text(const QString &value, double size, QWidget *parent, const QColor &color = textColor())
{
    TextWidget::Style st;
    st.size = size;
    st.color = color;
    return new TextWidget(value, st, parent);
}

} // namespace

// --- one bill

ChooseSaleModalBoxWidget::ChooseSaleModalBoxWidget(const std::optional<SaleModel> &sale,
    std::function<void(const std::optional<SaleModel> &)> onTap, bool visible, bool isShowSaleType,
    const std::optional<QString> &tableName, QWidget *parent)
    : TapSurface(parent)
{
    setObjectName(QStringLiteral("chooseSaleBox"));
    // This returns before any look, content or tap handler is set, so the tile stays an empty
    // widget of size 0 and lines() returns an empty list.
    if (!visible) {
        setFixedSize(0, 0);
        return;
    }
    setMinimumSize(153, 80);
    // A new-bill tile, or a sale without a status, is looked up as status 0.
    const SaleStatusModel status = App::getSaleStatus(sale ? sale->status_id.value_or(0) : 0);
    const QString background = status.background.value_or(QString());
    Look look;
    look.fill = palette::grey100();
    // Red stands in when the status has no background colour of its own.
    look.borderColor = background.isEmpty() ? QColor(0xFF, 0, 0) : HexColor::fromHex(background);
    look.borderWidth = 1.2;
    look.radius = 4;
    look.margin = QMargins(2, 2, 2, 2);
    setLook(look);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 8, 10, 8);
    col->setSpacing(2);
    // The stretches above and below keep the icon and label in the middle of the tile.
    if (!sale) {
        col->addStretch(1);
        col->addWidget(new IconLabel(QStringLiteral("add"), 24, dangerColor(), this), 0, Qt::AlignCenter);
        TextWidget *label = text(translate(QStringLiteral("new_bill")), 14, this, dangerColor());
        label->setAlignment(Qt::AlignCenter);
        m_lines.append(label);
        col->addWidget(label);
        col->addStretch(1);
    } else {
        auto *first = new QHBoxLayout;
        first->setSpacing(6);
        TextWidget *number = text(QStringLiteral("#") + sale->sale_number.value_or(QString()), 14, this);
        m_lines.append(number);
        first->addWidget(number);
        if (isShowSaleType)
            first->addWidget(new LabelSaleTypeWidget(sale->sale_type.value_or(QString()), this));
        first->addStretch(1);
        col->addLayout(first);
        const QString seat = sale->sale_seat.value_or(QString());
        // The seat line appears only for a seat that is not empty, and has its own widget for the
        // red bold value.
        if (!seat.isEmpty()) {
            TextLabelWidget::Style st;
            st.labelColor = textColor();
            st.valueColor = QColor(0xFF, 0, 0);
            st.valueWeight = 700;
            auto *seatLine = new TextLabelWidget(translate(QStringLiteral("seat_number")) + u':', seat, st, this);
            seatLine->setObjectName(QStringLiteral("seatLine"));
            col->addWidget(seatLine);
        }
        // Adds a line to the layout and to m_lines together, so the order reported by lines()
        // follows the order on screen.
        const auto add = [&](const QString &line) {
            TextWidget *w = text(line, 13, this);
            m_lines.append(w);
            col->addWidget(w);
        };
        if (tableName)
            add(translate(QStringLiteral("table")) + QStringLiteral(" #") + *tableName);
        // The customer id decides whether the line appears. With an id but no customer record, the
        // label stands with an empty name.
        if (sale->customer_id)
            add(translate(QStringLiteral("customer")) + QStringLiteral(" :  ")
                + (sale->customer ? sale->customer->getCustomerName() : QString()));
        add(translate(QStringLiteral("amount")) + QStringLiteral(":  ")
            + App::mainCurrencyFormat(sale->get_total_amount()));
        col->addStretch(1);
    }
    // Lets clicks on the labels and the icon fall through to the tile, which handles the tap. It
    // has to come after all content is added, as a child created later would keep the mouse events
    // for itself.
    for (QWidget *w : findChildren<QWidget *>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The sale is captured by value, so the tile does not depend on the caller's list staying
    // alive. A new-bill tile passes an empty optional.
    setOnTap([onTap, sale] {
        if (onTap)
            onTap(sale);
    });
}

QStringList ChooseSaleModalBoxWidget::lines() const
{
    QStringList out;
    for (const TextWidget *w : m_lines)
        out.append(w->text());
    return out;
}

// --- the dialog body

int ChooseSaleModalWidget::panelHeight(int screenHeight)
{
    // A screen of 900 gives 500, one of 600 gives 400, and one of 300 gives 160, since the floor
    // stops the panel from shrinking further.
    return screenHeight > 750 ? 500 : std::max(160, screenHeight - 200);
}

void ChooseSaleModalWidget::markDialogList(QWidget *list)
{
    // The object name is what the card's style sheet matches to paint the list white, so the two
    // must stay the same. The attribute makes the widget draw that styled background.
    list->setObjectName(QStringLiteral("tablePlanDialogList"));
    list->setAttribute(Qt::WA_StyledBackground);
}

int ChooseSaleModalWidget::panelHeight()
{
    WidgetUi *ui = WidgetUi::current();
    // Without a current UI or a host window the height is taken as 800, which gives a panel of
    // 500.
    return panelHeight(ui && ui->host() ? ui->host()->height() : 800);
}

ChooseSaleModalWidget::ChooseSaleModalWidget(const std::vector<SaleModel> &sales,
    std::function<void(const std::optional<SaleModel> &)> onSalePressed, QWidget *parent)
    : QWidget(parent), m_controller(this, false)
{
    setObjectName(QStringLiteral("chooseSaleModal"));
    setFixedSize(920, panelHeight());
    // Made without a parent, as the scroll area takes ownership in setWidget() below.
    auto *list = new QWidget;
    auto *flow = new FlowLayout(list, 8, 8);
    flow->setContentsMargins(10, 10, 10, 10);
    for (const SaleModel &sale : sales) {
        auto *tile = new ChooseSaleModalBoxWidget(sale, onSalePressed, true, false, std::nullopt, list);
        // Four tiles take 868 and the side margins 20, which leaves 32 of the 920 for the gaps. A
        // fifth tile does not fit and wraps to the next row.
        tile->setFixedWidth(217);
        flow->addWidget(tile);
        m_tiles.append(tile);
    }
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    enableDragScroll(scroll);
    markDialogList(list);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The overlay starts with the current processing state, because the connection below reports
    // only later changes. Without a controller it starts idle and stays so.
    m_overlay = new LoadingOverlayWidget(scroll, m_controller ? m_controller->isProcessing() : false, this);
    col->addWidget(m_overlay);
    if (TablePlanChooseBillController *c = m_controller) {
        // The guarded pointer covers the overlay being deleted before this widget. The plain
        // controller pointer is enough, since the signal comes from one of the controller's own
        // fields.
        QPointer<LoadingOverlayWidget> overlay = m_overlay;
        connect(&c->isProcessing, &ObservableBase::changed, this, [overlay, c] {
            if (overlay)
                overlay->setBusy(c->isProcessing());
        });
    }
}

// --- the action row

ChooseSaleModalActionWidget::ChooseSaleModalActionWidget(QWidget *parent) : QWidget(parent), m_controller(this, false)
{
    setObjectName(QStringLiteral("chooseSaleActions"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    // Both texts start empty and are filled by redraw(). They outlive each redraw, unlike the
    // buttons, which are made anew.
    m_count = text(QString(), 14, this);
    m_count->setObjectName(QStringLiteral("totalBill"));
    m_total = text(QString(), 16, this);
    m_total->setObjectName(QStringLiteral("totalAmount"));
    left->addWidget(m_count);
    left->addWidget(m_total);
    row->addLayout(left);
    row->addStretch(1);
    // The buttons get a container of their own so that redraw() can clear them all without
    // touching the count and total.
    m_buttons = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    row->addWidget(m_buttons);
    if (TablePlanChooseBillController *c = m_controller) {
        // One handler serves the three fields. Going through the coalesced call lets several
        // changes close together end in one rebuild.
        for (ObservableBase *o : { static_cast<ObservableBase *>(&c->isProcessing),
                 static_cast<ObservableBase *>(&c->isLoading), static_cast<ObservableBase *>(&c->sales) })
            connect(o, &ObservableBase::changed, this, [this] { m_redraw.request(); });
    }
    // The first drawing is direct, so the row is complete when the constructor returns.
    redraw();
}

void ChooseSaleModalActionWidget::redraw()
{
    // Later, not now: the tap that changed the state may still be running in one of these buttons.
    for (QWidget *old : m_buttons->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden widgets take no room in a layout, so the new buttons can be laid out while the
        // old ones still wait to be deleted.
        old->hide();
        old->deleteLater();
    }
    // Emptied along with the old buttons, so button() does not hand out one that is about to be
    // deleted. Without a controller the row is left with no buttons and its texts unchanged.
    m_shown.clear();
    TablePlanChooseBillController *c = m_controller;
    if (!c)
        return;
    m_count->setText(
        translate(QStringLiteral("total_bill")) + QStringLiteral(" : ") + QString::number(c->sales().size()));
    m_total->setText(translate(QStringLiteral("total_amount")) + QStringLiteral(" : ")
        + App::mainCurrencyFormat(c->getTotalAmount()));
    const bool busy = c->isProcessing();
    const bool checkIn = c->isCheckInTable();
    // The button actions hold a guarded pointer, so a tap after the controller has gone does
    // nothing.
    QPointer<TablePlanChooseBillController> pc = c;
    // One row of the table below. The key serves as translation key, object name and lookup key
    // for button(), so changing it affects all three. An empty colour is passed on to the button
    // as not set.
    struct Entry
    {
        QString key;
        QString icon;
        bool shown;
        std::function<void()> run;
        std::optional<QColor> background;
        std::optional<QColor> color;
    };
    QColor danger = dangerColor();
    danger.setAlphaF(0.75);
    // Table order is the order on screen from left to right. Cancel and new bill are always
    // present. Paying all also needs a station that is not an order station, and both print
    // actions are left out for a check-in table. The conditions are evaluated now, so they change
    // only with the next redraw.
    const Entry entries[] = {
        { QStringLiteral("cancel"), QStringLiteral("reply"), true,
            [pc] {
                if (pc)
                    pc->onBack();
            },
            danger, QColor(Qt::white) },
        { QStringLiteral("payment_all"), QStringLiteral("attach_money"), c->canPayAll() && !App::isOrderStation(),
            [pc] {
                if (pc)
                    pc->onPaymentPressed();
            },
            std::nullopt, std::nullopt },
        { QStringLiteral("print_bill"), QStringLiteral("print"), c->isShowPrintIcon() && !checkIn,
            [pc] {
                if (pc)
                    pc->onPrinBillPressed();
            },
            std::nullopt, std::nullopt },
        { QStringLiteral("cancel_print_bill"), QStringLiteral("print_disabled"), c->isShowCancelPrintIcon() && !checkIn,
            [pc] {
                if (pc)
                    pc->onCancelPrintBillPressed();
            },
            warningColor(), QColor(Qt::white) },
        { QStringLiteral("new_bill"), QStringLiteral("add"), true,
            [pc] {
                if (pc)
                    pc->onNewBillPressed();
            },
            std::nullopt, std::nullopt },
    };
    for (const Entry &e : entries) {
        if (!e.shown)
            continue;
        IconButtonThemeWidget::Params p;
        p.icon = e.icon;
        p.iconSize = 18;
        p.label = translate(e.key);
        p.textSize = 12;
        p.height = 57;
        p.radius = 4;
        p.background = e.background;
        p.color = e.color;
        // While busy the button is shown without an action. The change of the processing state at
        // the end of the run triggers a redraw, which gives the action back.
        if (!busy)
            p.onTap = e.run;
        auto *b = new IconButtonThemeWidget(p, m_buttons);
        b->setObjectName(e.key);
        b->setMinimumWidth(90);
        m_buttons->layout()->addWidget(b);
        m_shown.append({ e.key, b });
    }
}

IconButtonThemeWidget *ChooseSaleModalActionWidget::button(const QString &key) const
{
    // A linear search is enough for at most five entries. A key that was left out by its condition
    // is not found and gives null.
    for (const auto &[k, b] : m_shown) {
        if (k == key)
            return b;
    }
    return nullptr;
}

QString ChooseSaleModalActionWidget::countText() const
{
    return m_count->text();
}

QString ChooseSaleModalActionWidget::totalText() const
{
    return m_total->text();
}

// --- the dialog

QWidget *tablePlanDialogCard(const QString &objectName, const QString &title, QVBoxLayout **column)
{
    // The card has no parent, so whoever receives it must place or delete it. The column pointer
    // is written without a check and must not be null.
    auto *card = new QWidget;
    card->setObjectName(objectName);
    // White for the card alone (a bare rule would paint every label on the tiles and buttons white).
    // Set once the content is in, as a rule set earlier would reset the colours the content sets.
    QTimer::singleShot(0, card, [card, objectName] {
        // The first rule matches only the widget with this object name, for example
        // QWidget#chooseSaleDialog, and the second the list named by markDialogList(). With the
        // card as context, the timer does nothing if the card is deleted first.
        card->setStyleSheet(
            QStringLiteral("QWidget#%1 { background: white; border-radius: 8px; } QWidget#tablePlanDialogList { "
                           "background: white; }")
                .arg(objectName));
    });
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(16, 14, 16, 10);
    col->setSpacing(8);
    TextWidget::Style st;
    st.size = 17;
    st.weight = 700;
    st.color = textColor();
    col->addWidget(new TextWidget(title, st, card));
    *column = col;
    return card;
}

QWidget *buildChooseSaleDialog(const QVariantMap &args)
{
    using namespace choose_sale_dialog;
    // Filled in by tablePlanDialogCard() with the card's column, which already holds the title.
    // The body and the action row are then added under it.
    QVBoxLayout *col = nullptr;
    QWidget *card = tablePlanDialogCard(QStringLiteral("chooseSaleDialog"), args.value(argTitle).toString(), &col);
    const auto onPressed = args.value(argOnSalePressed).value<UiValueCallback>();
    // The tiles are a snapshot of the plan's sales at opening time. If no plan controller is
    // registered the list is empty and the dialog still opens with its action row.
    std::vector<SaleModel> sales;
    if (auto *plan = Registry::instance().find<TablePlanController>())
        sales = plan->tableSaleList();
    auto *body = new ChooseSaleModalWidget(
        sales,
        [onPressed](const std::optional<SaleModel> &sale) {
            // The opener receives just the sale's id, wrapped in a variant. A sale without an id
            // is reported as an empty string.
            if (onPressed)
                onPressed(QVariant(sale ? sale->id.value_or(QString()) : QString()));
        },
        card);
    col->addWidget(body, 1);
    col->addWidget(new ChooseSaleModalActionWidget(card));
    return card;
}
