#pragma once

#include "ui/widgets/tap_surface.h"

#include <optional>

// A tab cell: grey box holding the content, underlined 2 wide in the selected colour when selected.
class ButtonTabHeaderWidget : public TapSurface
{
    Q_OBJECT
public:
    struct Params
    {
        QWidget *child = nullptr;
        bool selected = false;
        std::function<void()> onTap;
        QMargins margin;
        std::optional<QColor> selectedColor; // the danger colour when absent
        int minHeight = 40;
    };

    explicit ButtonTabHeaderWidget(const Params &params, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_params.selected; }
    QColor lineColor() const;

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    Params m_params;
};
