#pragma once

#include <QWidget>

// Stands in for a screen that a home entry opens but that is not built yet: its title, a clear
// "Coming soon" notice and a way back.
class ComingSoonScreen : public QWidget
{
    Q_OBJECT
public:
    ComingSoonScreen(const QString &route, const QString &title, QWidget *parent = nullptr);

    QString route() const { return m_route; }
    QString notice() const { return m_notice; }

private:
    QString m_route;
    QString m_notice;
};
