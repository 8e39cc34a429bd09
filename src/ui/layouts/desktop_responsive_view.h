#pragma once

#include <QPointer>
#include <QStackedLayout>
#include <QWidget>
#include <functional>

// A screen with a large and a phone layout that switches on the window width: the large one from 800
// logical pixels (MyResponsiveScreen.getDesktop, which also remembers the screen for its rows).
class DesktopResponsiveView : public QWidget
{
    Q_OBJECT
public:
    using Builder = std::function<QWidget *()>;
    DesktopResponsiveView(Builder largeView, Builder smallView, QWidget *parent = nullptr);

    bool isLarge() const { return m_large; }
    QWidget *currentView() const { return m_stack->currentWidget(); }
    // Whether a window of this width shows the large layout.
    static bool isDesktopWidth(int width);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose();

    Builder m_buildLarge;
    Builder m_buildSmall;
    QPointer<QWidget> m_largeView;
    QPointer<QWidget> m_smallView;
    QStackedLayout *m_stack = nullptr;
    bool m_large = true;
    bool m_chosen = false;
};
