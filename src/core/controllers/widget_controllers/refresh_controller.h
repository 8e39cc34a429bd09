#pragma once

#include <QObject>

// The state of a pull-to-refresh list, held by the list's controller: whether a refresh (page 1) or a
// load of the next page is under way. The list starts them from the user's gestures; the controller
// says when its read has completed. Completion only ends the indicator, so a failed read is completed
// the same way.
class RefreshController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isRefreshing() const { return m_refreshing; }
    bool isLoading() const { return m_loading; }
    // Set by loadNoData: the list stops asking for more until a refresh or resetNoData.
    bool hasNoMoreData() const { return m_noMoreData; }

    // Starts a refresh as the pull gesture does; the list shows it and asks its owner for page 1.
    void requestRefresh();

    // Called by the list when its gesture starts the work.
    void beginRefresh();
    void beginLoading();

    void refreshCompleted();
    void refreshFailed() { refreshCompleted(); }
    void loadComplete();
    void loadFailed() { loadComplete(); }
    void loadNoData();
    void resetNoData();

Q_SIGNALS:
    void stateChanged();
    void refreshRequested();

private:
    bool m_refreshing = false;
    bool m_loading = false;
    bool m_noMoreData = false;
};
