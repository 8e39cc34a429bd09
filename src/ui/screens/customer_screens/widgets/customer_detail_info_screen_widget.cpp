/*
 * Shows the details of the controller's current customer: photo, code, labelled rows, membership
 * cards and the audit lines. Each change of currentCustomer requests a rebuild, which throws away
 * the whole scroll area and builds a new one, so no widget inside it is ever updated in place. The
 * accessors search the present content by type or object name. Pointers they return are valid only
 * until the next rebuild.
 */
#include "ui/screens/customer_screens/widgets/customer_detail_info_screen_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/network_image.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
TextWidget *faceText(const QString &value, double size, int weight, QWidget *parent, const QColor &color = Qt::white)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = color;
    return new TextWidget(value, st, parent);
}
} // namespace

CustomerDetailInfoText::CustomerDetailInfoText(const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    m_label = customer_style::text(label, 14, this, 400, palette::grey700());
    // Each row is a widget with a layout of its own, so only this fixed label width makes the
    // values of all rows start at the same place.
    m_label->setFixedWidth(120);
    m_label->setObjectName(QStringLiteral("infoLabel"));
    row->addWidget(m_label, 0, Qt::AlignTop);
    m_value = customer_style::text(value, 14, this, 500);
    m_value->setObjectName(QStringLiteral("infoValue"));
    row->addWidget(m_value, 1);
}

QString CustomerDetailInfoText::label() const
{
    return m_label->text();
}

QString CustomerDetailInfoText::value() const
{
    return m_value->text();
}

// The caller decides whether the card has expired; this widget does not compare dates. The flag
// goes to the base face and also adds the note to the title.
CustomerMembershipCardWidget::CustomerMembershipCardWidget(
    const CustomerCardModel &card, const QString &customerName, bool isExpired, QWidget *parent)
    : customer_style::CardFace(isExpired, parent)
{
    setObjectName(QStringLiteral("customerMembershipCard"));
    setFixedSize(320, 190);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(18, 14, 18, 16);
    col->setSpacing(6);
    QString title = translate(card.card_name.value_or(QStringLiteral("membership_card"))).toUpper();
    // The note is added after the upper-casing, so it keeps the case of its translation: a title
    // GOLD becomes GOLD followed by the translated words in brackets.
    if (isExpired)
        title += QStringLiteral(" (") + translate(QStringLiteral("card_has_expired")) + u')';
    m_title = faceText(title, 15, 700, this);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    col->addWidget(m_title);

    auto *strip = new customer_style::ColorBox(Qt::white, this);
    auto *sl = new QHBoxLayout(strip);
    sl->setContentsMargins(10, 4, 10, 4);
    // The strip is white, so the code needs the dark text colour in place of the white that
    // faceText() uses by default.
    m_code = faceText(card.card_code.value_or(QString()), 14, 600, strip, textColor());
    m_code->setObjectName(QStringLiteral("cardCode"));
    sl->addWidget(m_code);
    col->addWidget(strip);

    m_discount = faceText(customer_style::cardDiscountText(card), 30, 800, this);
    m_discount->setObjectName(QStringLiteral("cardDiscount"));
    col->addWidget(m_discount, 1);

    auto *bottom = new QHBoxLayout;
    auto *name = faceText(customerName.toUpper(), 12, 600, this);
    name->setObjectName(QStringLiteral("cardHolder"));
    // The label is created even for an empty name and only hidden, so it can still be found by its
    // object name.
    name->setVisible(!customerName.isEmpty());
    bottom->addWidget(name, 1, Qt::AlignBottom);
    auto *expiry = new QVBoxLayout;
    expiry->setSpacing(0);
    auto *expires = faceText(translate(QStringLiteral("expires")), 10, 400, this);
    expiry->addWidget(expires, 0, Qt::AlignRight);
    m_expiry = faceText(card.expiry_date ? App::dateFormat(card.expiry_date) : QString(), 12, 600, this);
    m_expiry->setObjectName(QStringLiteral("cardExpiry"));
    m_expiry->setVisible(card.expiry_date.has_value());
    expiry->addWidget(m_expiry, 0, Qt::AlignRight);
    bottom->addLayout(expiry);
    col->addLayout(bottom);
}

QString CustomerMembershipCardWidget::titleText() const
{
    return m_title->text();
}

QString CustomerMembershipCardWidget::codeText() const
{
    return m_code->text();
}

QString CustomerMembershipCardWidget::discountText() const
{
    return m_discount->text();
}

// Empty for a card without a date, whose label was hidden. isVisibleTo() keeps the answer right
// even before the page itself is on screen.
QString CustomerMembershipCardWidget::expiryText() const
{
    return m_expiry->isVisibleTo(this) ? m_expiry->text() : QString();
}

CustomerDetailInfoScreenWidget::CustomerDetailInfoScreenWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CustomerDetailController>())
{
    setObjectName(QStringLiteral("customerDetailInfo"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // Later changes go through m_rebuildCall, while the direct call below fills the page before
    // the constructor returns.
    connect(&m_controller->currentCustomer, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    rebuild();
}

// Deletes the old content first, so if the controller is gone the widget is left empty and does
// not keep showing the last customer.
void CustomerDetailInfoScreenWidget::rebuild()
{
    delete m_content.data();
    if (!m_controller)
        return;
    // Without a current customer the page is still built, from an empty model, with all its
    // labelled rows. The shown flag keeps code and name blank in that case without asking the
    // model for them.
    const CustomerModel customer = m_controller->currentCustomer().value_or(CustomerModel {});
    const bool shown = m_controller->currentCustomer().has_value();

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page has no parent until setWidget() hands it to the scroll area near the end, so a
    // return added in between would leak it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("customerDetailPage"));
    page->setStyleSheet(QStringLiteral("#customerDetailPage { background: white; }"));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(24, 20, 24, 20);
    col->setSpacing(6);

    NetworkImageWidget::Params p;
    const auto &photo = customer.photo;
    // An empty photo string counts as no photo and also gives the placeholder.
    p.url = photo && !photo->isEmpty() ? serverImageUrl(photo) : QUrl(QStringLiteral("assets/images/placeholder.png"));
    p.size = 100;
    p.circle = true;
    p.frameWidth = 2;
    p.frameColor = palette::grey300();
    auto *image = new NetworkImageWidget(p, page);
    image->setObjectName(QStringLiteral("customerPhoto"));
    col->addWidget(image, 0, Qt::AlignHCenter);
    TextWidget::Style codeStyle;
    codeStyle.size = 16;
    codeStyle.weight = 700;
    codeStyle.color = textColor();
    codeStyle.alignment = Qt::AlignCenter;
    auto *code = new TextWidget(shown ? customer.customer_code.value_or(QString()) : QString(), codeStyle, page);
    code->setObjectName(QStringLiteral("customerCode"));
    col->addWidget(code);
    col->addSpacing(8);

    // Adds one row at the end of the column, so the order of the calls below is the order on the
    // page. The key is translated here; the value is shown as given.
    const auto add = [&](const QString &key, const QString &value) {
        col->addWidget(new CustomerDetailInfoText(translate(key), value, page));
    };
    add(QStringLiteral("name"), shown ? customer.bothNames(false) : QString());
    add(QStringLiteral("customer_group"), customer.customer_group_name.value_or(QString()));
    add(QStringLiteral("gender"), customer.gender.value_or(QString()));
    add(QStringLiteral("telephone"), customer.phone());
    add(QStringLiteral("email"), customer.email.value_or(QString()));
    add(QStringLiteral("nationality"), customer.nationality.value_or(QString()));
    add(QStringLiteral("address"), customer.address.value_or(QString()));

    const std::vector<CustomerCardModel> cards = customer.customer_cards.value_or(std::vector<CustomerCardModel> {});
    // The whole section, title included, is left out when the customer has no cards or the system
    // lacks the feature.
    if (!cards.empty() && App::systemHasFeature(QStringLiteral("MSC"))) {
        col->addSpacing(12);
        TextWidget::Style st;
        st.size = 16;
        st.weight = 700;
        st.color = textColor();
        st.alignment = Qt::AlignCenter;
        auto *title = new TextWidget(translate(QStringLiteral("membership_card")), st, page);
        title->setObjectName(QStringLiteral("membershipCardTitle"));
        col->addWidget(title);
        auto *wrap = new QWidget(page);
        auto *flow = new FlowLayout(wrap, 12, 12);
        flow->setRowAlignment(Qt::AlignHCenter);
        // The time is read once, so all cards are judged against the same moment.
        const DateTime now = clock_source::now();
        for (const CustomerCardModel &card : cards) {
            // A card without an expiry date never expires, and the comparison is strict: one that
            // expires at 10:00 is still valid at exactly 10:00 and expired just after.
            const bool expired = card.expiry_date && *card.expiry_date < now;
            flow->addWidget(new CustomerMembershipCardWidget(card, customer.getCustomerName(), expired, wrap));
        }
        col->addWidget(wrap);
    }

    // Both audit lines depend on last_modified_by: if it is missing or empty, the created line is
    // left out as well. The check also makes the plain dereference of last_modified_by below
    // valid.
    if (!customer.last_modified_by.value_or(QString()).isEmpty()) {
        col->addSpacing(12);
        TextWidget::Style st;
        st.size = 12;
        st.color = palette::grey();
        st.alignment = Qt::AlignCenter;
        st.wrap = true;
        auto *created = new TextWidget(translate(QStringLiteral("created_by_on"),
                                           { { QStringLiteral("by"), customer.created_by.value_or(QString()) },
                                               { QStringLiteral("on"), App::dateTimeFormat(customer.created_date) } }),
            st, page);
        // Both lines carry the same object name on purpose of lookup: auditLines() collects them
        // by it.
        created->setObjectName(QStringLiteral("auditLine"));
        col->addWidget(created);
        auto *modified
            = new TextWidget(translate(QStringLiteral("last_modified_by_on"),
                                 { { QStringLiteral("by"), *customer.last_modified_by },
                                     { QStringLiteral("on"), App::dateTimeFormat(customer.last_modified_date) } }),
                st, page);
        modified->setObjectName(QStringLiteral("auditLine"));
        col->addWidget(modified);
    }
    col->addStretch(1);
    // The scroll area takes ownership of the page here. The page's layout has to be in place
    // before this call, or the page would not be sized and shown properly.
    scroll->setWidget(page);
    enableDragScroll(scroll);
    layout()->addWidget(scroll);
    // Remembered so that the next rebuild can delete it and the accessors can search it.
    m_content = scroll;
}

// Searches the current content at any depth, and gives an empty list when there is none.
QList<CustomerDetailInfoText *> CustomerDetailInfoScreenWidget::rows() const
{
    return m_content ? m_content->findChildren<CustomerDetailInfoText *>() : QList<CustomerDetailInfoText *> {};
}

QList<CustomerMembershipCardWidget *> CustomerDetailInfoScreenWidget::cards() const
{
    return m_content ? m_content->findChildren<CustomerMembershipCardWidget *>()
                     : QList<CustomerMembershipCardWidget *> {};
}

// Returns the texts of the labels named auditLine, so the list is empty when the customer has no
// last_modified_by or no content was built.
QStringList CustomerDetailInfoScreenWidget::auditLines() const
{
    QStringList out;
    if (m_content) {
        for (TextWidget *t : m_content->findChildren<TextWidget *>(QStringLiteral("auditLine")))
            out << t->text();
    }
    return out;
}
