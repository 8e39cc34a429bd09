/*
 * Keeps the flags of a list's refresh and next-page load, and emits stateChanged after each change
 * so that listeners can read them again.
 */
#include "core/controllers/widget_controllers/refresh_controller.h"

void RefreshController::requestRefresh()
{
    Q_EMIT refreshRequested();
}

void RefreshController::beginRefresh()
{
    m_refreshing = true;
    // A refresh starts again from page 1, so an earlier end of the list no longer holds.
    m_noMoreData = false;
    Q_EMIT stateChanged();
}

void RefreshController::beginLoading()
{
    m_loading = true;
    Q_EMIT stateChanged();
}

void RefreshController::refreshCompleted()
{
    m_refreshing = false;
    Q_EMIT stateChanged();
}

void RefreshController::loadComplete()
{
    m_loading = false;
    Q_EMIT stateChanged();
}

void RefreshController::loadNoData()
{
    m_loading = false;
    m_noMoreData = true;
    Q_EMIT stateChanged();
}

void RefreshController::resetNoData()
{
    m_noMoreData = false;
    Q_EMIT stateChanged();
}
