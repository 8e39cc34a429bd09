#pragma once

#include "core/app/registry.h"
#include "ui/layouts/responsive_layout.h"

// The route of a period page: the one page at every size. Its controller lives as long as the route, so
// the next opening starts afresh.
template <class Page, class Controller> class PeriodRoute : public BodyResponsiveLayout
{
public:
    PeriodRoute(const QString &objectName, QWidget *parent)
        : BodyResponsiveLayout([] { return new Page; }, [] { return new Page; }, parent)
    {
        setObjectName(objectName);
    }
    ~PeriodRoute() override { Registry::instance().remove<Controller>(); }
};
