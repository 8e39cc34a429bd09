#pragma once

#include "ui/widgets/tap_surface.h"

#include <QString>
#include <functional>

class TextWidget;

// One discount code of the discount dialog and page: a raised 99 x 70 card with the label centred. The
// no-discount card is filled with the danger colour; a selected card is framed in the primary colour.
class DiscountItemButtonWidget : public TapSurface
{
    Q_OBJECT
public:
    DiscountItemButtonWidget(const QString &label, std::function<void()> onPressed, bool isNoDiscount, bool isSelected,
        QWidget *parent = nullptr);

    QString label() const;
    bool isNoDiscount() const { return m_isNoDiscount; }
    bool isSelected() const { return m_isSelected; }

private:
    TextWidget *m_label = nullptr;
    bool m_isNoDiscount;
    bool m_isSelected;
};
