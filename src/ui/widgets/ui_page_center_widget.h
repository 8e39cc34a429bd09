#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <optional>

class QScrollArea;

// The bar above a page: grey 50 with a soft shadow below, its items in a centred row. Absent (hidden,
// no space) without items.
class UIPageHeaderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UIPageHeaderWidget(const QList<QWidget *> &items, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The bar below a page: grey 50 with a soft shadow, 5 of space above and below its row of items.
// Absent without items.
class UIPageFooterWidget : public QWidget
{
    Q_OBJECT
public:
    UIPageFooterWidget(const QList<QWidget *> &items, Qt::Alignment alignment, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The page body: the empty notice centred, a fixed control filling it, or content scrolling from its top
// (drag-scrollable).
class UIPageBodyWidget : public QWidget
{
    Q_OBJECT
public:
    UIPageBodyWidget(QWidget *control, bool isFixed, bool isEmpty, const QMargins &margin, QWidget *parent = nullptr);

    QScrollArea *scrollArea() const { return m_scroll; }

private:
    QScrollArea *m_scroll = nullptr;
};

// Header bar, body and footer bar stacked to fill the width.
class UIPageWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QWidget *body = nullptr;
        bool isFixed = false;
        bool isEmpty = false;
        QList<QWidget *> headerItems;
        QList<QWidget *> footerItems;
        Qt::Alignment footerAlignment = Qt::AlignHCenter;
        QMargins margin;
    };

    explicit UIPageWidget(const Params &params, QWidget *parent = nullptr);

    UIPageHeaderWidget *header() const { return m_header; }
    UIPageBodyWidget *body() const { return m_body; }
    UIPageFooterWidget *footer() const { return m_footer; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeShadows();

    UIPageHeaderWidget *m_header = nullptr;
    UIPageBodyWidget *m_body = nullptr;
    UIPageFooterWidget *m_footer = nullptr;
    QWidget *m_headerShadow = nullptr;
    QWidget *m_footerShadow = nullptr;
};

// A page of a given width centred in the window (never wider than the window), with optional header and
// footer bars. Give either scrolling content or a fixed body that fills the height; a fixed body sits in
// a white framed card unless plain. With the empty flag the page shows only "Empty Record" in the body.
class UIPageCenterWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        std::optional<int> width; // none: as wide as the window
        QWidget *child = nullptr; // scrolling content
        QWidget *body = nullptr; // fixed body (wins over child)
        bool isPlain = false;
        QMargins padding; // inside the fixed body's card
        QMargins margin; // around the page body
        QList<QWidget *> headerItems;
        QList<QWidget *> footerItems;
        Qt::Alignment footerAlignment = Qt::AlignHCenter;
        bool isEmpty = false;
        std::optional<QColor> background;
    };

    explicit UIPageCenterWidget(const Params &params, QWidget *parent = nullptr);

    UIPageWidget *page() const { return m_page; }
    // The centred box that holds the content (null for the empty page).
    QWidget *pageBox() const { return m_box; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Params m_params;
    UIPageWidget *m_page = nullptr;
    QWidget *m_box = nullptr;
};
