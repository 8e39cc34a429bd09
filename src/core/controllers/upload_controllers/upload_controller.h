#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// Picks a picture for the photo box of the customer forms and gives the address of the photo to show.
class UploadController : public Controller
{
    Q_OBJECT
public:
    Observable<std::optional<QString>> photoName;
    Observable<QString> imageAddress{QStringLiteral("placeholder.png")};
    Observable<QString> pickedPath;
    Observable<QString> pickedName;

    // The picked file's path, or nothing when none is picked.
    std::optional<QString> imageFile() const;
    // Forgets the picked file and shows the server photo (or the placeholder); returns the photo name.
    std::optional<QString> clearImage();
    QCoro::Task<void> fileBrowser();
};
