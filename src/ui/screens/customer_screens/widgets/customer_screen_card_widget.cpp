/*
 * Draws one customer as a tappable row with the photo first, the texts in the middle and the two
 * marks at the end. The constructor builds everything from the record and keeps a copy of it for
 * the tap and the texts. Nothing here updates the children later, so a changed customer or a
 * changed screen width needs a new row.
 */
#include "ui/screens/customer_screens/widgets/customer_screen_card_widget.h"

#include "core/constants/app_colors.h"
#include "core/extensions/responsive_screen.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/network_image.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A small round mark with a white glyph and the text as its tooltip.
QWidget *roundMark(
    const QString &glyph, const QColor &color, const QString &tooltip, const QString &name, QWidget *parent)
{
    // The box itself stays transparent; the round colour comes from the circle glyph inside it.
    auto *mark = new customer_style::ColorBox(Qt::transparent, parent);
    mark->setObjectName(name);
    mark->setFixedSize(26, 26);
    mark->setToolTip(tooltip);
    auto *l = new QHBoxLayout(mark);
    l->setContentsMargins(0, 0, 0, 0);
    auto *bg = new IconLabel(QStringLiteral("circle"), 26, color, mark);
    l->addWidget(bg, 0, Qt::AlignCenter);
    auto *icon = new IconLabel(glyph, 16, Qt::white, mark);
    // The glyph is placed by hand, outside the layout, so that it can lie over the circle: 5 + 16
    // + 5 fills the width of 26 and centres it.
    icon->setGeometry(5, 5, 16, 16);
    icon->raise();
    return mark;
}

QWidget *statusLabel(const QString &text, const QColor &fill, const QString &name, QWidget *parent)
{
    LabelStatusWidget::Params p;
    p.text = text;
    p.fill = fill;
    p.color = Qt::white;
    p.size = 12;
    auto *label = new LabelStatusWidget(p, parent);
    // The names given here end in "Mark", which the constructor looks for when it decides which
    // children let the mouse through.
    label->setObjectName(name);
    return label;
}

} // namespace

QString CustomerCardWidget::titleText(const CustomerModel &customer)
{
    // A missing and an empty code count the same, and both drop the code together with its dash.
    // The space before the name is added either way, so a title without a code starts with a
    // space.
    const QString code = customer.customer_code.value_or(QString());
    return (code.isEmpty() ? QString() : code + QStringLiteral(" - ")) + u' ' + customer.getCustomerName();
}

CustomerCardWidget::CustomerCardWidget(
    const CustomerModel &customer, std::function<void(const CustomerModel &)> onTap, QWidget *parent)
    : TapSurface(parent), m_customer(customer)
{
    setObjectName(QStringLiteral("customerRow"));
    const auto &screen = currentScreen();
    // Without a known screen the row is large, and a width of exactly desktopMinWidth is large
    // too. The choice holds for the life of the row, which is why CustomerScreenWidget builds new
    // rows when its window crosses that width.
    m_large = !screen || screen->width >= MyResponsiveScreen::desktopMinWidth;

    TapSurface::Look look;
    look.fill = Qt::white;
    look.radius = 6;
    look.borderColor = palette::grey300();
    look.borderWidth = 1;
    look.margin = QMargins(6, 3, 6, 3);
    setLook(look);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 14, 10);
    row->setSpacing(12);

    NetworkImageWidget::Params p;
    const auto &photo = customer.photo;
    // The placeholder stands in for a missing and for an empty photo alike.
    p.url = photo && !photo->isEmpty() ? serverImageUrl(photo) : QUrl(QStringLiteral("assets/images/placeholder.png"));
    p.size = 45;
    p.circle = true;
    auto *image = new NetworkImageWidget(p, this);
    image->setObjectName(QStringLiteral("customerPhoto"));
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(image, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = customer_style::text(titleText(), 14, this, 600);
    title->setObjectName(QStringLiteral("customerTitle"));
    texts->addWidget(title);
    // Only a missing group name leaves this line out; an empty one still gets its line. The phone
    // line is added in every case.
    if (customer.customer_group_name) {
        auto *group = customer_style::text(*customer.customer_group_name, 12, this, 400, palette::grey700());
        group->setObjectName(QStringLiteral("customerGroup"));
        texts->addWidget(group);
    }
    auto *phone = customer_style::text(customer.phone(), 12, this, 400, palette::grey700());
    phone->setObjectName(QStringLiteral("customerPhone"));
    texts->addWidget(phone);
    row->addLayout(texts, 1);

    // An unknown state counts as not synced or inactive. syncedText() and activeText() use the
    // same defaults, so the colour and the word of a mark agree.
    const bool synced = customer.is_synced.value_or(false);
    const bool active = customer.status.value_or(false);
    if (m_large) {
        row->addWidget(
            statusLabel(syncedText(), synced ? successColor() : dangerColor(), QStringLiteral("syncedMark"), this));
        row->addWidget(
            statusLabel(activeText(), active ? successColor() : warningColor(), QStringLiteral("activeMark"), this));
    } else {
        row->addWidget(roundMark(synced ? QStringLiteral("download") : QStringLiteral("file_download_off"),
            synced ? successColor() : errorColor(), syncedText(), QStringLiteral("syncedMark"), this));
        row->addWidget(roundMark(active ? QStringLiteral("check_circle") : QStringLiteral("highlight_off"),
            active ? successColor() : warningColor(), activeText(), QStringLiteral("activeMark"), this));
    }

    // Presses reach the row through the texts and the photo; the marks keep their tooltips (a mark
    // ignores a press, so it still goes to the row).
    for (QWidget *child : findChildren<QWidget *>()) {
        // findChildren also returns nested widgets, so the parent test limits this to the direct
        // children. A mark is known only by the end of its object name: renamed, it would let the
        // mouse through and lose its tooltip.
        if (child->parentWidget() == this && !child->objectName().endsWith(QStringLiteral("Mark")))
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (onTap) {
        // The handler gets the stored copy, since the constructor's reference may be gone by the
        // time of the tap.
        setOnTap([this, onTap = std::move(onTap)] { onTap(m_customer); });
    } else {
        setOnTap([] {});
    }
}

QString CustomerCardWidget::titleText() const
{
    return titleText(m_customer);
}

QString CustomerCardWidget::syncedText() const
{
    return translate(m_customer.is_synced.value_or(false) ? QStringLiteral("synced") : QStringLiteral("not_synced"));
}

QString CustomerCardWidget::activeText() const
{
    return translate(m_customer.status.value_or(false) ? QStringLiteral("active") : QStringLiteral("inactive"));
}
