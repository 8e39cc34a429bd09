#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>

class CircularProgressWidget;
class QGridLayout;
class QScrollArea;
class QVBoxLayout;
class RefreshController;

// The one list of every list screen: rows the owner builds (20 a page from the server), drag scroll,
// pull down to refresh (the owner reloads page 1) and, at the end of the list, load more (the owner
// appends the next page). The refresh state lives in a RefreshController, usually the owning
// controller's, which the owner tells when its read has completed. Without rows the list shows its
// empty notice.
class PagedListWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    // How far (after drag resistance) the content must be pulled past its top or end.
    static constexpr int kPullThreshold = 50;

    explicit PagedListWidget(QWidget *parent = nullptr);
    ~PagedListWidget() override;

    // The state the list follows; nullptr goes back to the list's own.
    void setRefreshController(RefreshController *controller);
    RefreshController *refreshController() const;

    // An empty handler turns the gesture off.
    void setOnRefresh(std::function<void()> onRefresh);
    void setOnLoadMore(std::function<void()> onLoadMore);
    bool isPullDownEnabled() const { return bool(m_onRefresh); }
    bool isPullUpEnabled() const { return bool(m_onLoadMore); }

    // Rows: replacing keeps the scroll position as far as the new content allows.
    void setItems(const QList<QWidget *> &rows);
    void appendItems(const QList<QWidget *> &rows);
    void setItems(int count, const std::function<QWidget *(int index)> &build);
    int itemCount() const { return m_rows.size(); }
    QWidget *item(int index) const;

    // A control above the rows (filter chips, a notice); it scrolls with them.
    void setHeader(QWidget *header);
    // Replaces the empty notice (EmptyContentWidget at size 35 by default); nullptr shows nothing.
    void setEmptyWidget(QWidget *empty);
    QWidget *emptyWidget() const { return m_empty; }
    void setColumns(int columns);
    void setSpacing(int spacing);
    void setContentMargins(const QMargins &margins);

    // The page a load more asks for: one past the whole pages held.
    int nextPage() const { return m_rows.size() / kPageSize + 1; }

    // What the gestures do, callable by the owner (a reload button) and by tests.
    void refresh();
    void loadMore();

    QScrollArea *scrollArea() const { return m_scroll; }
    CircularProgressWidget *refreshIndicator() const { return m_topSpinner; }
    CircularProgressWidget *loadMoreIndicator() const { return m_bottomSpinner; }
    bool isShowingEmpty() const;

Q_SIGNALS:
    void refreshRequested();
    void loadMoreRequested(int page);
    // Page 1 on refresh, the next page on load more.
    void pageRequested(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();
    void syncState();
    void onScrollValue(int value);
    void onScrollerState(int state);

    std::function<void()> m_onRefresh;
    std::function<void()> m_onLoadMore;
    QPointer<RefreshController> m_controller;
    RefreshController *m_own = nullptr;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QGridLayout *m_grid = nullptr;
    QWidget *m_gridHost = nullptr;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_empty;
    QWidget *m_topBar = nullptr;
    QWidget *m_bottomBar = nullptr;
    CircularProgressWidget *m_topSpinner = nullptr;
    CircularProgressWidget *m_bottomSpinner = nullptr;
    QList<QPointer<QWidget>> m_rows;
    int m_columns = 1;
    int m_lastValue = 0;
    double m_topPull = 0;
    double m_bottomPull = 0;
    bool m_dragging = false;
};
