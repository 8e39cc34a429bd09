#pragma once

#include <QPointer>
#include <QStackedLayout>
#include <QWidget>
#include <functional>

// A view holding a large and a small layout of one screen. The large one shows from 600 logical
// pixels: the window width on desktop systems, the shortest screen side elsewhere. The screens'
// own 800 px test is separate.
class ResponsiveLayout : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLargeFrom = 600;

    // Either view may be built lazily, the first time it is needed.
    using Builder = std::function<QWidget *()>;
    ResponsiveLayout(Builder largeView, Builder smallView, QWidget *parent = nullptr);

    bool isLarge() const { return m_large; }
    QWidget *currentView() const;
    // The width that decides, for this widget right now.
    int deviceWidth() const;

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

// The same, built from the large view and then the small one.
class BodyResponsiveLayout : public ResponsiveLayout
{
    Q_OBJECT
public:
    BodyResponsiveLayout(Builder largeView, Builder smallView, QWidget *parent = nullptr)
        : ResponsiveLayout(std::move(largeView), std::move(smallView), parent)
    {
    }
};

// A page frame with no app bar and no drawer around its child.
class BlankLayout : public QWidget
{
    Q_OBJECT
public:
    explicit BlankLayout(QWidget *child, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }

private:
    QPointer<QWidget> m_child;
};
