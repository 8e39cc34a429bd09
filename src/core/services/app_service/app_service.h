/*
 * Declares the implementation of IAppService that works on the running application's own window,
 * keyboard sheet and server client. It holds no data members, so everything it needs comes from
 * App and the locator when called.
 */
#pragma once

#include "core/services/app_service/i_app_service.h"

class AppService : public IAppService
{
public:
    void onKeyboardShow(const QString &title, std::function<void(const QString &)> onAccept, const QString &text = {},
                        bool isNumeric = false, bool readOnly = false) override;
    bool hasWindowStrip() const override;
    void onWindowPanStart() override;
    QCoro::Task<void> onWindowDoubleTap() override;
    void onWindowMinimize() override;
    void onWindowClose() override;
    QCoro::Task<bool> onUpdateStationIsConfig() override;
    QCoro::Task<bool> getRemoteData(QString address) override;
    QCoro::Task<bool> isAPIURL(QString address) override;
};
