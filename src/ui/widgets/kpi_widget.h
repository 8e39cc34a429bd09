#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

class TextWidget;

// A key-figure tile: a coloured box with a bold title over the value, both white.
class KPIWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString title;
        QString value;
        QColor color;
        double titleSize = 14;
        double valueSize = 20;
        std::optional<int> height;
    };

    explicit KPIWidget(const Params &params, QWidget *parent = nullptr);

    TextWidget *titleText() const { return m_title; }
    TextWidget *valueText() const { return m_value; }
    QColor color() const { return m_params.color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Params m_params;
    TextWidget *m_title = nullptr;
    TextWidget *m_value = nullptr;
};
