/*
 * Shows the bills of one table as a scrolling list of cards, with actions in the app bar and a
 * footer for count and total. The constructor builds the lasting frame, while redraw() fills in
 * what depends on the controller: actions, cards and footer. Changes to the processing flag, the
 * loading flag or the sales request a redraw, which replaces these parts whole instead of patching
 * them. Taps go back to the controller through guarded pointers.
 */
#include "ui/screens/table_plan_screens/table_plan_choose_bill_screen.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/controllers/table_plan_controllers/table_plan_choose_bill_controller.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/table_plan_screens/sale_delievery_item_card_widget.h"
#include "ui/widgets/footer_sale_summary_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

TablePlanChooseBillScreen::TablePlanChooseBillScreen(const TableModel &table, QWidget *parent)
    : QWidget(parent), m_controller(this, false), m_table(table)
{
    setObjectName(QStringLiteral("tablePlanChooseBillScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, palette::grey100());
    setPalette(pal);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    QPointer<TablePlanChooseBillController> pc = m_controller.get();
    m_appBar = new BackAppBarWidget(
        translate(QStringLiteral("table")) + QStringLiteral(" #") + table.table_name.value_or(QString()),
        [pc] {
            if (pc)
                pc->onBack();
        },
        this);
    if (auto *glyph = m_appBar->backButton()->findChild<IconLabel *>())
        glyph->setIcon(QStringLiteral("close"));
    m_actions = new QWidget;
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(0);
    m_appBar->addActionWidget(m_actions);
    m_column->addWidget(m_appBar);

    auto *list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    // The stretch stays the last item, so a short list of cards sits at the top.
    m_list->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    enableDragScroll(scroll);
    m_overlay = new LoadingOverlayWidget(scroll, true, this);
    m_column->addWidget(m_overlay, 1);

    if (TablePlanChooseBillController *c = m_controller) {
        // The three observables are cast to their common base so that one loop can connect them.
        for (ObservableBase *o : { static_cast<ObservableBase *>(&c->isProcessing),
                 static_cast<ObservableBase *>(&c->isLoading), static_cast<ObservableBase *>(&c->sales) })
            connect(o, &ObservableBase::changed, this, [this] { m_redraw.request(); });
    }
    // Called directly for the first fill, because the connections above report later changes, not
    // the state already there.
    redraw();
}

// Looks in m_shown rather than among the child widgets, because replaced buttons with the same
// object names can still await deletion.
TapSurface *TablePlanChooseBillScreen::action(const QString &key) const
{
    for (const auto &[k, b] : m_shown) {
        if (k == key)
            return b;
    }
    return nullptr;
}

void TablePlanChooseBillScreen::redraw()
{
    TablePlanChooseBillController *c = m_controller;
    if (!c)
        return;
    const bool busy = c->isLoading() || c->isProcessing();
    m_overlay->setBusy(busy);

    // Later, not now: the tap that changed the state may still be running in one of these.
    for (QWidget *old : m_actions->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden at once, since deletion waits for the event loop and a visible old button would
        // stand beside its replacement until then.
        old->hide();
        old->deleteLater();
    }
    m_shown.clear();
    QPointer<TablePlanChooseBillController> pc = c;
    const bool checkIn = c->isCheckInTable();
    const struct
    {
        // Serves as object name, as tooltip translation key and as the key that action() looks up.
        QString key;
        QString icon;
        // Worked out afresh on each redraw. On an order station with a check-in table, for
        // example, pay all, print and cancel print all drop out and new_bill alone remains.
        bool shown;
        std::function<void()> run;
    } entries[] = {
        { QStringLiteral("payment_all"), QStringLiteral("attach_money"), !App::isOrderStation() && c->canPayAll(),
            [pc] {
                if (pc)
                    pc->onPaymentPressed();
            } },
        { QStringLiteral("print_bill"), QStringLiteral("print"), c->isShowPrintIcon() && !checkIn,
            [pc] {
                if (pc)
                    pc->onPrinBillPressed();
            } },
        { QStringLiteral("cancel_print_bill"), QStringLiteral("print_disabled"), c->isShowCancelPrintIcon() && !checkIn,
            [pc] {
                if (pc)
                    pc->onCancelPrintBillPressed();
            } },
        { QStringLiteral("new_bill"), QStringLiteral("add"), true,
            [pc] {
                if (pc)
                    pc->onNewBillPressed();
            } },
    };
    for (const auto &e : entries) {
        if (!e.shown)
            continue;
        // No second run beside the first: the actions are inert while one is in progress.
        TapSurface *b = appBarIconButton(e.icon, busy ? std::function<void()>() : e.run, m_actions);
        b->setObjectName(e.key);
        b->setToolTip(translate(e.key));
        if (busy) {
            // White at alpha 110 of 255, about 43 percent, shows that the inert action takes no
            // tap.
            if (auto *glyph = b->findChild<IconLabel *>())
                glyph->setColor(QColor(255, 255, 255, 110));
        }
        m_actions->layout()->addWidget(b);
        m_shown.append({ e.key, b });
    }

    for (SaleDelieveryItemCardWidget *card : m_cards) {
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    // Copied into each card's callback together with its sale, so a tap reads no member of this
    // page.
    const TableModel table = m_table;
    for (const SaleModel &sale : c->sales()) {
        auto *card = new SaleDelieveryItemCardWidget(sale, [pc, sale, table] {
            if (pc)
                pc->onSmallScreenSalePressed(sale, table);
        });
        // Inserts before the closing stretch. In an empty list count() is 1 and the first card
        // goes to index 0; the second finds count() at 2 and goes to index 1, which keeps the
        // order of the sales.
        m_list->insertWidget(m_list->count() - 1, card);
        m_cards.append(card);
    }
    if (m_footer) {
        m_footer->hide();
        m_footer->deleteLater();
    }
    // Rebuilt with the cards, so count and total come from the same state of the controller.
    // Adding it last puts it below the list.
    m_footer = new FooterSaleSummaryWidget(int(c->sales().size()), c->getTotalAmount(), QColor(), this);
    m_column->addWidget(m_footer);
}
