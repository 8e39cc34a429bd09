#pragma once

#include <QWidget>

// The notice in place of the tile grid while the server does not answer.
class HomeLostConnectionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HomeLostConnectionWidget(QWidget *parent = nullptr);

    QString message() const { return m_message; }

private:
    QString m_message;
};
