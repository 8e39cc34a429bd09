/*
 * Lays out the outlet and station line as four labels in one row and keeps the same text joined in
 * m_text. The text is translated once at construction, so another language, outlet or station
 * needs a new widget.
 */
#include "ui/screens/home_screens/home_app_bar_system_configuration_widget.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>

HomeAppBarSystemConfigurationWidget::HomeAppBarSystemConfigurationWidget(const OutletModel &outlet,
    const StationModel &station, Qt::Alignment alignment, const QColor &color, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeAppBarSystemConfiguration"));
    const QString parts[4] = {
        translate(QStringLiteral("outlet")) + QStringLiteral(" : "),
        App::textTranslate(outlet.outlet_name_en, outlet.outlet_name_kh),
        QStringLiteral(" / ") + translate(QStringLiteral("station")) + QStringLiteral(" : "),
        App::textTranslate(station.station_name_en, station.station_name_kh),
    };
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Stretches push the labels into place: right alignment gets one before them, left alignment
    // one after, and centring gets both.
    if (alignment & (Qt::AlignHCenter | Qt::AlignRight))
        row->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        TextWidget::Style st;
        // Even positions hold the captions at size 12, odd ones the names at size 11.
        st.size = i % 2 == 0 ? 12 : 11;
        st.color = color;
        row->addWidget(new TextWidget(parts[i], st, this));
        m_text += parts[i];
    }
    if (alignment & (Qt::AlignHCenter | Qt::AlignLeft))
        row->addStretch(1);
}
