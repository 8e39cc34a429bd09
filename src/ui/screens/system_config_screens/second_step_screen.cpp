/*
 * Shows the branch details above two dropdowns, the second of which depends on the outlet passed
 * in. Both dropdowns work with list positions: a pick gives an index, which is turned back into a
 * model and handed to the matching callback. The screen does not refill the stations after an
 * outlet is picked; it has to be built again with the new outlet.
 */
#include "ui/screens/system_config_screens/second_step_screen.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "ui/screens/system_config_screens/stepper_business_branch_info_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/widget_style.h"

#include <QScrollArea>
#include <QVBoxLayout>

SecondStepScreen::SecondStepScreen(const BusinessBranchModel &businessBranch, const std::optional<OutletModel> &outlet,
    const std::optional<StationModel> &station, std::function<void(const OutletModel &)> onOutletChanged,
    std::function<void(const StationModel &)> onStationChanged, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("secondStepScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Sideways scrolling when the window is narrower than the content.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content grows to fill a wide viewport, and scrolls only once its minimum width no longer
    // fits.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    enableDragScroll(scroll);
    outer->addWidget(scroll);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("secondStepContent"));
    content->setAutoFillBackground(false);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new StepperBusinessBranchInfoWidget(businessBranch, content));

    // The outlets and stations are offered by their place in the lists.
    const std::vector<OutletModel> outlets = App::outletList;
    DropdownButtonWidget<int>::Options oo;
    oo.hint = translate(QStringLiteral("choose_an_outlet"));
    oo.height = 48;
    oo.margin = QMargins(10, 10, 10, 10);
    for (int i = 0; i < int(outlets.size()); ++i) {
        oo.items.append({ i, App::textTranslate(outlets[i].outlet_name_en, outlets[i].outlet_name_kh) });
        // The current outlet is found by id. Without a match the value stays unset. If the third
        // outlet matches, the value is 2 and picking it reads outlets.at(2).
        if (outlet && outlets[i].id == outlet->id)
            oo.value = i;
    }
    oo.onChanged = [outlets, onOutletChanged](const int &i) {
        if (onOutletChanged)
            onOutletChanged(outlets.at(std::size_t(i)));
    };
    auto *outletBox = new DropdownButtonWidget<int>(oo, content);
    outletBox->setObjectName(QStringLiteral("outletList"));
    // 300 for the box plus the 10 margin on its left and right; the station box below uses the
    // same sum so that both line up.
    outletBox->setFixedWidth(300 + 20);
    m_outlets = outletBox;
    col->addWidget(outletBox, 0, Qt::AlignHCenter);

    // Stays empty until an outlet with a station list is chosen, which leaves the second dropdown
    // without items.
    std::vector<StationModel> stations;
    if (outlet && outlet->stations) {
        for (const StationModel &s : *outlet->stations) {
            // Indexes count the filtered list, not the outlet's own: if the first of three
            // stations is already configured, the second gets index 0. The callback must therefore
            // look it up in this same filtered vector.
            if (!s.is_already_config)
                stations.push_back(s);
        }
    }
    DropdownButtonWidget<int>::Options so;
    so.hint = translate(QStringLiteral("choose_a_station"));
    so.height = 48;
    so.margin = QMargins(10, 0, 10, 0);
    for (int i = 0; i < int(stations.size()); ++i) {
        so.items.append({ i, App::textTranslate(stations[i].station_name_en, stations[i].station_name_kh) });
        // A selected station that has since been configured is no longer in the list, so nothing
        // is preselected then.
        if (station && stations[i].id == station->id)
            so.value = i;
    }
    so.onChanged = [stations, onStationChanged](const int &i) {
        if (onStationChanged)
            onStationChanged(stations.at(std::size_t(i)));
    };
    auto *stationBox = new DropdownButtonWidget<int>(so, content);
    stationBox->setObjectName(QStringLiteral("stationList"));
    stationBox->setFixedWidth(300 + 20);
    m_stations = stationBox;
    col->addWidget(stationBox, 0, Qt::AlignHCenter);
    col->addStretch(1);
    scroll->setWidget(content);
}
