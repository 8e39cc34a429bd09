#pragma once

#include <QWidget>
#include <functional>

class QHBoxLayout;
class TapSurface;
class TextFieldSearchWidget;
class TextWidget;

// The round white icon button of an app bar on the theme colour (back arrow, drawer menu).
TapSurface *appBarIconButton(const QString &icon, std::function<void()> onTap, QWidget *parent);

// The back arrow ("backButton") and the title ("appBarTitle") that open a list page's bar; without onBack
// the arrow goes back one page.
void addAppBarBackAndTitle(QHBoxLayout *row, QWidget *bar, const QString &title, std::function<void()> onBack = {});

// Puts a list page's search field in its bar: on a wide window 250 wide after a stretch (centred between two
// when asked), else filling the bar and taking the focus.
void placeAppBarSearch(QHBoxLayout *row, TextFieldSearchWidget *search, bool wide, bool centred = false);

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
