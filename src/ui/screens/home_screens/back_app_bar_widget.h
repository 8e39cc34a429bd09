#pragma once

#include <QWidget>
#include <functional>

class TapSurface;

// The app bar of a screen pushed over home: a back arrow and the title on the theme colour.
class BackAppBarWidget : public QWidget
{
    Q_OBJECT
public:
    BackAppBarWidget(const QString &title, std::function<void()> onBack, QWidget *parent = nullptr);

    TapSurface *backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TapSurface *m_back = nullptr;
};
