#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVariantAnimation;

// The side drawer frame: at most 270 wide, rounded, light grey, its header (at least 90 high, a thin red
// line below) and body scrolling together as one list.
class DrawerWidget : public QWidget
{
    Q_OBJECT
public:
    DrawerWidget(QWidget *header, QWidget *body, QWidget *parent = nullptr);

    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *header() const { return m_header; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QScrollArea *m_scroll = nullptr;
    QWidget *m_header = nullptr;
};

// Slides a drawer in over a host widget from one edge, dimming the rest; a tap on the dimmed part closes
// it. The overlay deletes itself (and the drawer) when closed.
class SideDrawerOverlay : public QWidget
{
    Q_OBJECT
public:
    static SideDrawerOverlay *open(QWidget *host, QWidget *drawer, Qt::Edge edge = Qt::LeftEdge);

    void close();
    QWidget *drawer() const { return m_drawer; }

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    SideDrawerOverlay(QWidget *host, QWidget *drawer, Qt::Edge edge);
    void place(double shown);

    QPointer<QWidget> m_drawer;
    Qt::Edge m_edge;
    double m_shown = 0;
    bool m_closing = false;
    QVariantAnimation *m_slide = nullptr;
};
