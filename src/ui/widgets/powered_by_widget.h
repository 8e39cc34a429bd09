#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

// "Powered By : Orlix", small and centred, at the foot of the sign-in screen and the drawer; in the
// theme's text colour unless a colour is given.
class PoweredByWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PoweredByWidget(const QMargins &padding = {}, const QColor &color = QColor(), QWidget *parent = nullptr);

    QString text() const { return m_text; }

private:
    QString m_text;
};
