/*
 * Shows a round photo, either from a local file or from the server, and an editor box that adds
 * buttons for picking and clearing it. The box keeps two facts, the picked file and the photo name
 * on the server, and a picked file wins over the name. The picture is not updated in place: after
 * each change the box builds a new one from these two. Picking runs as a coroutine while the file
 * browser is open, so it has to cope with the box or the controller being gone when it resumes.
 */
#include "ui/widgets/image_widget.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/platform_ports.h"
#include "core/app/registry.h"
#include "core/controllers/upload_controllers/upload_controller.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/network_image.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/widget_style.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QString kPlaceholder = QStringLiteral("placeholder.png");

// An empty base stays empty, so no leading slash appears in the URL.
QString withSlash(QString base)
{
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

// A small framed card holding the two photo buttons.
class ButtonCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette::grey(), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
};

TapSurface *photoButton(QWidget *parent, const QString &glyph, const QString &name)
{
    auto *b = new TapSurface(parent);
    b->setObjectName(name);
    // Two of these with the card's margins of 1 make a card 32 wide and 72 high.
    b->setFixedSize(30, 35);
    TapSurface::Look look;
    look.radius = 5;
    b->setLook(look);
    auto *l = new QHBoxLayout(b);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new IconLabel(glyph, 15, palette::grey700(), b), 0, Qt::AlignCenter);
    return b;
}
} // namespace

QUrl serverImageUrl(const QString &base, const std::optional<QString> &fileName)
{
    // A missing and an empty name both lead to the placeholder; the name is dereferenced only when
    // it holds text.
    const QString name = fileName.value_or(QString()).isEmpty() ? kPlaceholder : *fileName;
    // the name comes from the server: one encoded path segment, so it cannot leave "image/"
    return QUrl(withSlash(base) + QStringLiteral("image/") + QString::fromLatin1(QUrl::toPercentEncoding(name)));
}

QUrl serverImageUrl(const std::optional<QString> &fileName)
{
    // The base is read at each call, so a changed server address applies to URLs built afterwards.
    return serverImageUrl(App::localApi, fileName);
}

ImageWidget::ImageWidget(
    const std::optional<QString> &fileName, const std::optional<QString> &pickedFile, QWidget *parent)
    : QWidget(parent)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    NetworkImageWidget::Params p;
    p.size = 150;
    p.circle = true;
    p.frameWidth = 2;
    p.frameColor = palette::withOpacity(palette::grey(), 0.5);
    p.innerSpace = 0.5;
    p.fallbackUrl = serverImageUrl(std::nullopt);
    m_image = new NetworkImageWidget(p, this);
    m_image->setObjectName(QStringLiteral("photo"));
    // An empty path counts as no pick, and the server picture is used.
    if (pickedFile && !pickedFile->isEmpty())
        m_image->setLocalFile(*pickedFile);
    else
        m_image->setUrl(serverImageUrl(fileName));
    l->addWidget(m_image, 0, Qt::AlignCenter);
}

// An empty picked path is stored as no value, so later code need not tell the two apart.
ImageBoxWidget::ImageBoxWidget(const std::optional<QString> &pickedFile, std::function<void(const QString &)> onChanged,
    const std::optional<QString> &photoName, QWidget *parent)
    : QWidget(parent), m_upload(Registry::instance().put<UploadController>()), m_onChanged(std::move(onChanged)),
      m_photoName(photoName), m_picked(pickedFile && !pickedFile->isEmpty() ? pickedFile : std::nullopt)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    m_imageHolder = new QWidget(this);
    // The extra 24 lets the button card stick out beside the 150 wide picture.
    m_imageHolder->setFixedSize(150 + 24, 150);
    row->addWidget(m_imageHolder, 0, Qt::AlignCenter);

    auto *card = new ButtonCard(m_imageHolder);
    auto *cl = new QVBoxLayout(card);
    cl->setContentsMargins(1, 1, 1, 1);
    cl->setSpacing(0);
    m_camera = photoButton(card, QStringLiteral("photo_camera"), QStringLiteral("photoCamera"));
    m_clear = photoButton(card, QStringLiteral("close"), QStringLiteral("photoClear"));
    cl->addWidget(m_camera);
    cl->addWidget(m_clear);
    card->adjustSize();
    // Right-aligned in the holder: 174 less 32 puts the card at 142, so it overlaps the picture's
    // square by 8 pixels and the stacking order matters.
    card->move(m_imageHolder->width() - card->width(), 0);
    m_camera->setOnTap([this] { onBrowsePressed(); });
    m_clear->setOnTap([this] { onClearPressed(); });
    rebuildImage();
    card->raise();
}

void ImageBoxWidget::rebuildImage()
{
    delete m_imageWidget;
    m_imageWidget = new ImageWidget(m_photoName, m_picked, m_imageHolder);
    m_imageWidget->setGeometry(0, 0, 150, 150);
    // A child created after its parent is on screen stays hidden until shown explicitly.
    m_imageWidget->show();
    // A new child is stacked on top of its siblings and would cover part of the button card.
    m_imageWidget->lower();
}

namespace {
// A free function taking guarded pointers by value: they live in the coroutine's frame and turn
// null if their object is deleted during the wait. Picking the file that is already set changes
// nothing and emits no signal.
QCoro::Task<void> pickPhoto(QPointer<ImageBoxWidget> box, QPointer<UploadController> upload)
{
    co_await upload->fileBrowser();
    // the box or the controller went away while the picker was open
    if (!box || !upload)
        co_return;
    // a cancelled picker leaves the pick as it was
    if (const std::optional<QString> path = upload->imageFile(); path && *path != box->pickedFile())
        box->setPickedFile(*path);
}
} // namespace

void ImageBoxWidget::onBrowsePressed()
{
    // Without a registered file picker the tap does nothing.
    if (!m_upload || !Locator::instance().isRegistered<IFilePicker>())
        return;
    // The returned task is dropped on purpose; a QCoro task starts at once and runs on without it.
    pickPhoto(QPointer<ImageBoxWidget>(this), m_upload);
}

void ImageBoxWidget::setPickedFile(const QString &path)
{
    m_picked = path;
    rebuildImage();
    // Sent after the rebuild, so receivers find the box already showing the new file. A pick is
    // reported here, not through m_onChanged.
    Q_EMIT filePicked(path);
}

void ImageBoxWidget::onClearPressed()
{
    QString name = kPlaceholder;
    if (m_upload) {
        m_upload->photoName = std::optional<QString>(kPlaceholder);
        // The controller may answer with a name of its own; without an answer, or without a
        // controller, the placeholder is used.
        name = m_upload->clearImage().value_or(kPlaceholder);
    }
    // The pick must go before the rebuild, as it would otherwise win over the new name and the old
    // picture would stay.
    m_picked.reset();
    m_photoName = name;
    rebuildImage();
    if (m_onChanged)
        m_onChanged(name);
}
