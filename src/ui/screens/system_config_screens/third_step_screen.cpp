/*
 * Builds the last two wizard pages as plain widgets filled once in their constructors. The summary
 * page stacks the branch block, a short rule and three labelled lines for outlet, station and
 * server address. The closing page centres a bold message on a painted card. Neither listens for
 * changes, so new values or another language appear only when the page is built again.
 */
#include "ui/screens/system_config_screens/third_step_screen.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/system_config_screens/stepper_business_branch_info_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

ThirdStepScreen::ThirdStepScreen(const BusinessBranchModel &businessBranch, const std::optional<OutletModel> &outlet,
    const std::optional<StationModel> &station, bool isStacked, QWidget *parent)
    : QWidget(parent)
{
    // Everything is read here and nothing is kept in members. The rule takes its colour from the
    // theme at this moment too.
    setObjectName(QStringLiteral("thirdStepScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new StepperBusinessBranchInfoWidget(businessBranch, this));
    col->addSpacing(20);
    auto *rule = new QFrame(this);
    rule->setFixedSize(200, 1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(dangerColor().name()));
    col->addWidget(rule, 0, Qt::AlignHCenter);
    col->addSpacing(20);

    // Both language forms go to the translator, which yields the one to show. An outlet or station
    // that was not chosen gives an empty value, so its label still stands with nothing after it.
    const QString outletName = outlet ? App::textTranslate(outlet->outlet_name_en, outlet->outlet_name_kh) : QString();
    const QString stationName
        = station ? App::textTranslate(station->station_name_en, station->station_name_kh) : QString();
    col->addWidget(new StepperTextLabelWidget(
        translate(QStringLiteral("outlet")) + QStringLiteral(" : "), outletName, 16, false, this));
    col->addWidget(new StepperTextLabelWidget(
        translate(QStringLiteral("station")) + QStringLiteral(" : "), stationName, 16, false, this));
    // The stacked layout sets the address line apart with 20 above and below. Otherwise both gaps
    // are 0 and it follows the station line directly.
    col->addSpacing(isStacked ? 20 : 0);
    col->addWidget(new StepperTextLabelWidget(
        translate(QStringLiteral("local_api_url")) + QStringLiteral(" : "), App::localApi, 12, isStacked, this));
    col->addSpacing(isStacked ? 20 : 0);
}

namespace {
// A white card with a soft shadow.
class Card : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the shadow inside the widget, with more below since the shadow
        // is drawn lower. A 100 by 60 widget gets a 94 by 54 box at (3, 2).
        const QRectF box = QRectF(rect()).adjusted(3, 2, -3, -4);
        // The shadow goes first so that the white box covers its inner part.
        paintBoxShadow(p, box, 4, BoxShadow { QColor(0, 0, 0, 50), 3, 0, 0, 1 });
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 4, 4);
    }
};
} // namespace

FourthStepScreen::FourthStepScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fourthStepScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Card(this);
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(13, 12, 13, 14);
    TextWidget::Style st;
    st.size = 30;
    st.weight = 700;
    st.color = textColor();
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    auto *text = new TextWidget(translate(QStringLiteral("configure_sucessfully")), st, card);
    text->setObjectName(QStringLiteral("configuredText"));
    inner->addWidget(text);
    outer->addWidget(card);
}
