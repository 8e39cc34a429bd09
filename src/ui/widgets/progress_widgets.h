#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

class QVariantAnimation;

// A circular progress: an arc of the share done, or a turning arc while the share is unknown.
class CircularProgressWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CircularProgressWidget(int diameter = 36, double strokeWidth = 4,
        const QColor &color = QColor(0x21, 0x96, 0xF3), QWidget *parent = nullptr);

    // 0..1, or nothing for the turning arc.
    void setValue(std::optional<double> value);
    std::optional<double> value() const { return m_value; }
    void setTrackColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    double m_stroke;
    QColor m_color;
    QColor m_track = Qt::transparent;
    std::optional<double> m_value;
    double m_phase = 0;
    QVariantAnimation *m_spin = nullptr;
};

// A thin bar running back and forth while work of unknown length goes on.
class LinearProgressWidget : public QWidget
{
    Q_OBJECT
public:
    LinearProgressWidget(const QColor &color, const QColor &trackColor, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    QColor m_track;
    double m_phase = 0;
    QVariantAnimation *m_run = nullptr;
};
