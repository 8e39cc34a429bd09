/*
 * Lays out the outlet and station labels and names as four text widgets in one row, placed by
 * stretches at the row's ends, and can return the joined text. The names are picked by language
 * once, at construction, so a language change needs a new widget.
 */
#include "ui/screens/auth_screens/outlet_station_line_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>

OutletStationLineWidget::OutletStationLineWidget(
    const OutletModel &outlet, const StationModel &station, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("outletStationLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Centring gets a stretch at both ends, right alignment only this one, left alignment only the
    // one after the texts.
    if (alignment & (Qt::AlignHCenter | Qt::AlignRight))
        row->addStretch(1);
    const auto part = [&](const QString &text, double size) {
        TextWidget::Style st;
        st.size = size;
        st.color = textColor();
        auto *t = new TextWidget(text, st, this);
        m_parts.append(t);
        row->addWidget(t);
    };
    part(translate(QStringLiteral("outlet")) + QStringLiteral(" : "), 12);
    part(App::textTranslate(outlet.outlet_name_en, outlet.outlet_name_kh), 11);
    part(QStringLiteral(" / ") + translate(QStringLiteral("station")) + QStringLiteral(" : "), 12);
    part(App::textTranslate(station.station_name_en, station.station_name_kh), 11);
    if (alignment & (Qt::AlignHCenter | Qt::AlignLeft))
        row->addStretch(1);
}

// Joins without separators, since the label parts carry their own colons, slash and spaces.
QString OutletStationLineWidget::text() const
{
    QString out;
    for (const TextWidget *t : m_parts)
        out += t->text();
    return out;
}
