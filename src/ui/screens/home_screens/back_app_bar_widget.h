#pragma once

#include <QWidget>
#include <functional>

class QHBoxLayout;
class TapSurface;
class TextWidget;

// The round white icon button of an app bar on the theme colour (back arrow, drawer menu).
TapSurface *appBarIconButton(const QString &icon, std::function<void()> onTap, QWidget *parent);

// The app bar of a screen pushed over home: a back arrow and the title on the theme colour.
class BackAppBarWidget : public QWidget
{
    Q_OBJECT
public:
    BackAppBarWidget(const QString &title, std::function<void()> onBack, QWidget *parent = nullptr);

    TapSurface *backButton() const { return m_back; }
    TextWidget *caption() const { return m_caption; }
    // Draws another glyph on the back button (a close cross on pages that close rather than go back).
    void setBackIcon(const QString &icon);
    // Adds a widget at the right end of the bar (a window menu, a busy indicator).
    void addActionWidget(QWidget *action);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TapSurface *m_back = nullptr;
    TextWidget *m_caption = nullptr;
    QHBoxLayout *m_row = nullptr;
};
