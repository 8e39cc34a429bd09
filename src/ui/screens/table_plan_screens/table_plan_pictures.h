#pragma once

#include "core/controllers/table_plan_controllers/table_plan_background.h"

#include <QImage>
#include <QWidget>

class QPainter;

// The pictures the plan draws: room backgrounds (built-in or from the server) and the lined page
// ground. The built-in pictures are drawn by the terminal itself, once, at a fixed size.
namespace table_plan_pictures {

inline const QString kPageGround = QStringLiteral("assets/images/bg-line-orlix-2021.jpg");

// A built-in picture by its asset path; a null image for an unknown path.
QImage builtIn(const QString &assetPath);

// Draws the picture stretched over the rect. A server picture not loaded yet (or that cannot be
// loaded) draws nothing; its load is started.
void paint(QPainter &p, const QRectF &rect, const TableLayoutBackgroundModel &image);

} // namespace table_plan_pictures

// A widget whose ground is one decoration picture; it repaints when a server picture arrives.
class DecorationImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DecorationImageWidget(QWidget *parent = nullptr);
    void setImage(const TableLayoutBackgroundModel &image);
    const TableLayoutBackgroundModel &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TableLayoutBackgroundModel m_image;
    // The picture scaled to the widget once: scaling it on every repaint of the plan costs more than the
    // tables on it.
    QImage m_scaled;
};
