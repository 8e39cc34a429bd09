/*
 * Holds the picture picked for a photo box: a pick stores the file's path and name, and clearing
 * empties the path and points the shown address back at the server's image.
 */
#include "core/controllers/upload_controllers/upload_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/platform_ports.h"

#include <QFileInfo>
#include <QPointer>

std::optional<QString> UploadController::imageFile() const
{
    if (pickedPath().isEmpty())
        return std::nullopt;
    return pickedPath();
}

std::optional<QString> UploadController::clearImage()
{
    pickedPath = QString();
    imageAddress = App::localApi + QStringLiteral("image/") + photoName().value_or(QStringLiteral("placeholder.png"));
    return photoName();
}

QCoro::Task<void> UploadController::fileBrowser()
{
    // The controller may be gone when the file dialog answers, so it is checked before being
    // written to. Without a pick, the earlier one stays.
    QPointer<UploadController> self(this);
    // (Built before the wait: g++ 12 cannot initialise an array inside a co_await expression.)
    QStringList extensions;
    extensions << QStringLiteral("jpg") << QStringLiteral("jpeg") << QStringLiteral("png");
    const auto picked = co_await locator().get<IFilePicker>().pickFile(extensions);
    if (!self || !picked)
        co_return;
    pickedPath = *picked;
    pickedName = QFileInfo(*picked).fileName();
}
