#pragma once

#include <QList>
#include <QWidget>

// The app bar of the top-level screens (sign-in, setup wizard): 50 high in the theme's red, the title
// 10 from the left, the actions at the right, and the window drag strip behind both where the system
// has one.
class AppBarFrame : public QWidget
{
    Q_OBJECT
public:
    AppBarFrame(QWidget *title, const QList<QWidget *> &actions, QWidget *parent = nullptr);

    static QColor background();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_dragArea = nullptr;
};
