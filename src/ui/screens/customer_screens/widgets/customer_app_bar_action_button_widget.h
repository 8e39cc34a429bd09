#pragma once

#include "ui/widgets/tap_surface.h"

#include <QColor>
#include <QString>
#include <functional>

class IconLabel;

// An app-bar button of the customer pages and the sale picker: an icon in a 50 by 50 box, with a count
// badge when asked. Shows nothing when not visible.
class CustomerAppBarActionButtonWidget : public TapSurface
{
    Q_OBJECT
public:
    CustomerAppBarActionButtonWidget(const QString &tooltip, const QString &icon, const QColor &iconColor,
        std::function<void()> onTap, bool visible = true, bool showBadge = false, int badgeCount = 0,
        QWidget *parent = nullptr);

    bool isBadgeShown() const { return m_showBadge; }
    int badgeCount() const { return m_count; }
    IconLabel *icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconLabel *m_icon = nullptr;
    bool m_showBadge = false;
    int m_count = 0;
};
