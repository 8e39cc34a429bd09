#pragma once

#include "core/controllers/upload_controllers/upload_controller.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class NetworkImageWidget;

class TapSurface;

// The address of a server picture: the API base, "image/" and the file name as one encoded path segment;
// "image/placeholder.png" when the name is empty or absent. The base is App.localApi.
QUrl serverImageUrl(const std::optional<QString> &fileName);
QUrl serverImageUrl(const QString &base, const std::optional<QString> &fileName);

// A circular photo, 150 by 150 with a grey frame: a picked local file, else the server picture of the
// name; the server's placeholder picture when that cannot be read.
class ImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ImageWidget(const std::optional<QString> &fileName,
        const std::optional<QString> &pickedFile = std::nullopt, QWidget *parent = nullptr);

    NetworkImageWidget *image() const { return m_image; }

private:
    NetworkImageWidget *m_image = nullptr;
};

// The photo box of the customer forms: the photo with a camera button (pick a "jpg", "jpeg" or "png"
// file) and a clear button (drop the pick, report "placeholder.png") over its top right corner. It
// registers the UploadController by type (sharing the live one) and keeps it; the picked file lives
// there, so the form that holds the box reads it from the controller.
class ImageBoxWidget : public QWidget
{
    Q_OBJECT
public:
    ImageBoxWidget(const std::optional<QString> &pickedFile, std::function<void(const QString &)> onChanged,
        const std::optional<QString> &photoName, QWidget *parent = nullptr);

    // The picked file, when one is picked.
    std::optional<QString> pickedFile() const { return m_picked; }
    UploadController *uploadController() const { return m_upload; }
    ImageWidget *imageWidget() const { return m_imageWidget; }
    TapSurface *cameraButton() const { return m_camera; }
    TapSurface *clearButton() const { return m_clear; }

    void onBrowsePressed();
    void onClearPressed();
    // Shows a picked file, as the camera button does after the picker closes.
    void setPickedFile(const QString &path);

Q_SIGNALS:
    // A file was picked (the screen rebuilds its form with it).
    void filePicked(const QString &path);

private:
    void rebuildImage();

    QPointer<UploadController> m_upload;
    std::function<void(const QString &)> m_onChanged;
    std::optional<QString> m_photoName;
    std::optional<QString> m_picked;
    ImageWidget *m_imageWidget = nullptr;
    QWidget *m_imageHolder = nullptr;
    TapSurface *m_camera = nullptr;
    TapSurface *m_clear = nullptr;
};
