#pragma once

#include <QWidget>

// Shown while the application is busy starting: the title on the danger colour.
class LandingScreen : public QWidget
{
    Q_OBJECT
public:
    explicit LandingScreen(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
