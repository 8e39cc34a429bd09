#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

// The on-screen keyboard sheet, the window strip's actions and three steps of the station setup.
class IAppService
{
public:
    virtual ~IAppService() = default;

    // Opens the keyboard sheet for a field and returns at once; onAccept gets the typed text.
    virtual void onKeyboardShow(const QString &title, std::function<void(const QString &)> onAccept,
        const QString &text = {}, bool isNumeric = false, bool readOnly = false)
        = 0;

    // Whether this system shows the window strip (drag area and the minimise and close buttons).
    virtual bool hasWindowStrip() const = 0;
    // Drag area: a pan starts dragging a window that is not maximised.
    virtual void onWindowPanStart() = 0;
    // Drag area: a double tap leaves or enters full screen together with maximising.
    virtual QCoro::Task<void> onWindowDoubleTap() = 0;
    virtual void onWindowMinimize() = 0;
    // Ends the program at once with exit code 0.
    virtual void onWindowClose() = 0;

    virtual QCoro::Task<bool> onUpdateStationIsConfig() = 0;
    virtual QCoro::Task<bool> getRemoteData(QString address) = 0;
    virtual QCoro::Task<bool> isAPIURL(QString address) = 0;
};
