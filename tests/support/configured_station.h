#pragma once

// A station's local stores in a temporary folder, optionally configured for a back office.
// Tests that use it link orlix_backoffice.

#include "back_office.h"
#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/app/setup_locator.h"
#include "core/services/aes_security_service/aes_security_service.h"
#include "fixture_ids.h"

#include <QTemporaryDir>

struct StationStores
{
    QTemporaryDir dir;

    StationStores()
    {
        Registry::instance().clear();
        App::resetForTests();
        LocalStore::closeAll();
        LocalStore::openAll(dir.path());
    }
    ~StationStores()
    {
        Registry::instance().clear();
        LocalStore::closeAll();
    }

    LocalStore &config() { return LocalStore::get(QStringLiteral("appConfig")); }
    LocalStore &setting() { return LocalStore::get(QStringLiteral("appSetting")); }

    // Stores the encrypted station setting of the back office's first station.
    void configureFor(const BackOffice &bo, const QString &stationId = QString::fromLatin1(backoffice::kStationId))
    {
        Json machine = bo.machineSetting(stationId);
        machine["local_api"] = bo.baseUrl().toStdString();
        const QString cipher = AESSecurityService().encryptText(json::dump(machine));
        config().write(QStringLiteral("_machine"), Json(cipher.toStdString()));
    }
};
