/*
 * Shows the membership cards as a searchable, paged list that covers the layer holding it, with
 * one tappable row for each card. Search, refresh and load-more requests go to the
 * SaleMembershipCardFilterController, and its changed card list, page or total count leads back to
 * rebuild(), which renews the rows and the footer. Pressing a row or the close button goes instead
 * to the SaleMembershipCardController, looked up in the registry at that moment. Show and resize
 * events keep the page as large as its parent.
 */
#include "ui/screens/customer_screens/membership_card_screen.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_membership_card_controller.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/widget_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// Builds a row with code, card name and holder on the left and discount and expiry on the right.
// The caller decides whether the card is expired; the flag only turns the colours grey, and an
// expired row still reacts to a tap. The row keeps its own copy of the card, so it does not depend
// on the list it was built from.
MembershipCardItemWidget::MembershipCardItemWidget(bool isExpired, const CustomerCardModel &card, QWidget *parent)
    : TapSurface(parent), m_expired(isExpired), m_card(card)
{
    setObjectName(QStringLiteral("membershipCardItem"));
    TapSurface::Look look;
    look.fill = isExpired ? palette::grey200() : QColor(Qt::white);
    setLook(look);
    const QColor ink = isExpired ? palette::grey() : textColor();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);

    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    auto *code = customer_style::text(card.card_code.value_or(QString()), 15, this, 700, ink);
    code->setObjectName(QStringLiteral("itemCode"));
    top->addWidget(code);
    LabelStatusWidget::Params p;
    // A card without a name shows the translated general title; either text is put in capitals.
    p.text = card.card_name.value_or(translate(QStringLiteral("membership_card"))).toUpper();
    p.fill = isExpired ? palette::grey() : dangerColor();
    p.color = Qt::white;
    p.size = 11;
    top->addWidget(new LabelStatusWidget(p, this));
    top->addStretch(1);
    left->addLayout(top);
    // A card without a customer gets an empty model, so the name and phone labels are still built
    // and the row keeps its structure.
    const CustomerModel holder = card.customer.value_or(CustomerModel {});
    auto *names = customer_style::text(holder.bothNames(true), 13, this, 500, ink);
    names->setObjectName(QStringLiteral("itemHolder"));
    left->addWidget(names);
    left->addWidget(
        customer_style::text(holder.phone(), 12, this, 400, isExpired ? palette::grey() : palette::grey700()));
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(3);
    TextWidget::Style big;
    big.size = 20;
    big.weight = 800;
    big.color = isExpired ? palette::grey() : dangerColor();
    big.alignment = Qt::AlignRight | Qt::AlignVCenter;
    auto *discount = new TextWidget(customer_style::cardDiscountText(card), big, this);
    discount->setObjectName(QStringLiteral("itemDiscount"));
    right->addWidget(discount);
    TextWidget::Style small;
    small.size = 12;
    small.color = isExpired ? palette::grey() : palette::grey700();
    small.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Without an expiry date only the caption and the colon remain.
    right->addWidget(new TextWidget(translate(QStringLiteral("expires")) + QStringLiteral(" : ")
            + (card.expiry_date ? App::dateFormat(card.expiry_date) : QString()),
        small, this));
    row->addLayout(right);

    // Lets presses on the labels fall through to the row, which handles the tap. This must come
    // after all the children are created, because a label added later would not be covered.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The callback reads the card from the row, so it checks first that the row still exists.
    QPointer<MembershipCardItemWidget> self(this);
    setOnTap([self] {
        if (!self)
            return;
        if (auto *c = Registry::instance().find<SaleMembershipCardController>())
            c->onMembershipCardPressed(self->m_card);
    });
}

// The base class paints first, so that its fill does not cover the line along the bottom edge.
void MembershipCardItemWidget::paintBox(QPainter &p, const QRectF &box)
{
    TapSurface::paintBox(p, box);
    p.setPen(QPen(m_expired ? palette::grey400() : dangerColor(), 1.5));
    p.drawLine(box.bottomLeft(), box.bottomRight());
}

MembershipCardScreen::MembershipCardScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("membershipCardScreen"));
    // A QWidget subclass needs this attribute to paint a style sheet background. The selector uses
    // the object name, which keeps the white from spreading to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#membershipCardScreen { background: white; }"));
    SaleMembershipCardFilterController *c = m_controller.get();
    // The callbacks below hold this guarded pointer and do nothing once the controller is gone;
    // the raw pointer serves only while the page is being built.
    QPointer<SaleMembershipCardFilterController> pc = c;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *bar = new customer_style::ColorBox(primaryColor(), this);
    bar->setFixedHeight(56);
    auto *br = new QHBoxLayout(bar);
    br->setContentsMargins(4, 0, 12, 0);
    br->setSpacing(8);
    m_close = appBarIconButton(
        QStringLiteral("close"),
        [] {
            if (auto *card = Registry::instance().find<SaleMembershipCardController>())
                card->onClosePressed();
        },
        bar);
    m_close->setObjectName(QStringLiteral("closeButton"));
    br->addWidget(m_close);
    TextWidget::Style st;
    st.size = 18;
    st.weight = 600;
    br->addWidget(new TextWidget(translate(QStringLiteral("membership_card")), st, bar));
    TextFieldSearchWidget::Options o;
    o.isDebounce = true;
    // The field starts with the controller's keyword, so its text agrees with the filter already
    // in force.
    o.value = c->keyword();
    o.background = primaryColor();
    o.hintText = translate(QStringLiteral("search")) + QStringLiteral("...");
    // Submitting takes the same path as typing: both end in onSearchChanged().
    o.onSubmitted = [pc](const QString &text) {
        if (pc)
            pc->onSearchChanged(text);
    };
    m_search = new TextFieldSearchWidget(
        QStringLiteral("keyboard"),
        [pc] {
            if (pc)
                pc->onSearchKeyboardShow();
        },
        [pc](const QString &text) {
            if (pc)
                pc->onSearchChanged(text);
        },
        o, bar);
    m_search->setObjectName(QStringLiteral("cardSearch"));
    br->addWidget(m_search, 1);
    col->addWidget(bar);

    auto *ground = new customer_style::LinedBackground;
    auto *gl = new QVBoxLayout(ground);
    gl->setContentsMargins(0, 1, 0, 0);
    m_list = new PagedListWidget;
    m_list->setObjectName(QStringLiteral("cardList"));
    m_list->setRefreshController(c->refreshController);
    m_list->setOnRefresh([pc] {
        if (pc)
            pc->onRefreshData();
    });
    m_list->setOnLoadMore([pc] {
        if (pc)
            pc->onPull();
    });
    TextWidget::Style fs;
    fs.size = 13;
    fs.color = textColor();
    // Starts empty; rebuild() fills in the text.
    m_footer = new TextWidget(QString(), fs);
    m_footer->setObjectName(QStringLiteral("cardFooter"));
    UIPageCenterWidget::Params page;
    page.width = 800;
    page.body = m_list;
    page.isPlain = true;
    page.footerItems = { m_footer };
    gl->addWidget(new UIPageCenterWidget(page));
    m_overlay = new LoadingOverlayWidget(ground, c->isLoading(), this);
    col->addWidget(m_overlay, 1);

    connect(&c->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller.get())
            m_overlay->setBusy(m_controller->isLoading());
    });
    // A change of any of these three requests a rebuild through m_rebuildCall. The first rebuild
    // is called directly below, so cards the controller already holds appear without waiting for a
    // change.
    for (ObservableBase *o : { static_cast<ObservableBase *>(&c->customerCardList),
             static_cast<ObservableBase *>(&c->page), static_cast<ObservableBase *>(&c->totalCount) })
        connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    rebuild();
}

// Replaces all rows and the footer text from the controller's present state. It returns early
// without a controller, leaving the old rows in place.
void MembershipCardScreen::rebuild()
{
    SaleMembershipCardFilterController *c = m_controller.get();
    if (!c)
        return;
    const std::vector<CustomerCardModel> cards = c->customerCardList();
    // The row factory refers to the local vector, so it may only be called before rebuild()
    // returns. Each row copies its card, and the expiry check is made anew at every rebuild.
    m_list->setItems(int(cards.size()), [&cards](int i) -> QWidget * {
        const CustomerCardModel &card = cards[size_t(i)];
        return new MembershipCardItemWidget(SaleMembershipCardController::isExpired(card), card);
    });
    m_footer->setText(c->showingText());
}

// Collects the rows in list order; an item that is null or of another type is skipped, so the
// result can be shorter than the item count.
QList<MembershipCardItemWidget *> MembershipCardScreen::rows() const
{
    QList<MembershipCardItemWidget *> out;
    for (int i = 0; i < m_list->itemCount(); ++i) {
        if (auto *row = qobject_cast<MembershipCardItemWidget *>(m_list->item(i)))
            out.append(row);
    }
    return out;
}

QString MembershipCardScreen::footerText() const
{
    return m_footer->text();
}

// The parent is looked up here because it can be set or changed after construction. Removing the
// filter before installing it keeps one registration however often the page is shown. The size is
// then set at once, since the parent may not be resized again.
void MembershipCardScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWidget *holder = parentWidget()) {
        holder->removeEventFilter(this);
        holder->installEventFilter(this);
    }
    fillParent();
}

// Only watches the parent's resizing; the event is passed to the base class and not consumed, so
// the parent still handles it. Events of a former parent fail the comparison.
bool MembershipCardScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fillParent();
    return QWidget::eventFilter(watched, event);
}

void MembershipCardScreen::fillParent()
{
    // A full-size page over the card dialog: as large as the layer that holds it, without its margins.
    QWidget *holder = parentWidget();
    if (!holder)
        return;
    if (QLayout *l = holder->layout())
        l->setContentsMargins(0, 0, 0, 0);
    // The size is fixed to the parent's and therefore has to be set again at each resize: when the
    // parent grows from 1024 x 768 to 1280 x 800, the page would otherwise stay at 1024 x 768.
    setFixedSize(holder->size());
}
