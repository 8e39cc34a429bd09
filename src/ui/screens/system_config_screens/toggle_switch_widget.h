#pragma once

#include <QWidget>
#include <functional>

// An on/off switch: a rounded track with a knob, in the theme's red while on.
class ToggleSwitchWidget : public QWidget
{
    Q_OBJECT
public:
    ToggleSwitchWidget(bool on, std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    // Flips it as a tap does.
    void toggle();
    QSize sizeHint() const override { return QSize(46, 28); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_on;
    std::function<void(bool)> m_onChanged;
};
