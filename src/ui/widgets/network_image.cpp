#include "ui/widgets/network_image.h"

#include "ui/widgets/icons.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/widget_style.h"

#include <QCoreApplication>
#include <QImage>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QThreadPool>
#include <QTimer>

#include <utility>

namespace {
constexpr int kTimeoutMs = 20000;
constexpr int kCacheKb = 64 * 1024;

// In the format the screen draws from, so that making a pixmap of it on the screens' thread copies nothing.
QImage decodePicture(const QByteArray &bytes)
{
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}
} // namespace

namespace {
NetworkImageCache *g_imageCache = nullptr;

// Runs at the start of the application's destructor: the manager's worker thread must end before the
// application does, or an event it still handles reaches an application that is gone.
void tearDownImageCache()
{
    delete std::exchange(g_imageCache, nullptr);
}
} // namespace

NetworkImageCache &NetworkImageCache::instance()
{
    if (!g_imageCache) {
        g_imageCache = new NetworkImageCache;
        qAddPostRoutine(tearDownImageCache);
    }
    return *g_imageCache;
}

NetworkImageCache::NetworkImageCache() : m_cache(kCacheKb)
{
}

NetworkImageCache::~NetworkImageCache()
{
    // Replies still in flight go with the manager, without a word: nobody is left to show them.
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_inflight)) {
        if (reply)
            reply->disconnect(this);
    }
}

std::optional<QPixmap> NetworkImageCache::cached(const QUrl &url) const
{
    if (QPixmap *p = m_cache.object(url.toString()))
        return *p;
    return std::nullopt;
}

void NetworkImageCache::clear()
{
    ++m_round;
    // Taken out first: an aborted reply reports its failure at once, and that removes its entry.
    const auto inflight = std::exchange(m_inflight, {});
    for (auto it = inflight.begin(); it != inflight.end(); ++it) {
        // A reply read to its end is being decoded even while it waits to be deleted: aborting it would report
        // nothing.
        if (it.value() && !it.value()->isFinished())
            it.value()->abort();
        else
            Q_EMIT failed(QUrl(it.key())); // read, and being decoded
    }
    m_cache.clear();
}

void NetworkImageCache::load(const QUrl &url)
{
    const QString key = url.toString();
    if (m_cache.contains(key) || m_inflight.contains(key))
        return;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // report on the next turn of the loop, as a network failure would be
        QTimer::singleShot(0, this, [this, url] { Q_EMIT failed(url); });
        return;
    }
    QNetworkRequest req(url);
    req.setTransferTimeout(kTimeoutMs);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_nam.get(req);
    m_inflight.insert(key, reply);
    connect(reply, &QNetworkReply::downloadProgress, this,
        [this, url](qint64 received, qint64 total) { Q_EMIT progress(url, received, total); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void NetworkImageCache::finish(QNetworkReply *reply)
{
    reply->deleteLater();
    const QUrl url = reply->request().url();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QByteArray bytes;
    if (reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300)))
        bytes = reply->readAll();
    if (bytes.isEmpty()) {
        m_inflight.remove(url.toString());
        Q_EMIT failed(url);
        return;
    }
    // Decoded on a worker: a photo takes tens of milliseconds, long enough for the screen to stand still
    // (the sign-in screen's background arrives while it first draws). Until then the address stays in
    // flight, so no second read starts.
    const quint64 round = m_round;
    m_decoders.start([this, url, round, bytes = std::move(bytes)]() {
        QImage image = decodePicture(bytes);
        QMetaObject::invokeMethod(
            this, [this, url, round, image = std::move(image)]() mutable { store(url, round, std::move(image)); },
            Qt::QueuedConnection);
    });
}

void NetworkImageCache::store(const QUrl &url, quint64 round, QImage image)
{
    if (round != m_round)
        return; // cleared meanwhile, and reported then
    m_inflight.remove(url.toString());
    if (image.isNull()) {
        Q_EMIT failed(url);
        return;
    }
    const int costKb = std::max<qsizetype>(1, qsizetype(image.sizeInBytes() / 1024));
    m_cache.insert(
        url.toString(), new QPixmap(QPixmap::fromImage(std::move(image))), int(std::min<qsizetype>(costKb, kCacheKb)));
    Q_EMIT loaded(url);
}

NetworkImageWidget::NetworkImageWidget(const Params &params, QWidget *parent) : QWidget(parent), m_params(params)
{
    setFixedSize(params.size, params.size);
    m_progress = new CircularProgressWidget(36, 4, palette::blue(), this);
    m_progress->setObjectName(QStringLiteral("imageProgress"));
    m_progress->hide();
    auto &cache = NetworkImageCache::instance();
    connect(&cache, &NetworkImageCache::loaded, this, &NetworkImageWidget::onLoaded);
    connect(&cache, &NetworkImageCache::failed, this, &NetworkImageWidget::onFailed);
    connect(&cache, &NetworkImageCache::progress, this, &NetworkImageWidget::onProgress);
    if (!params.url.isEmpty())
        setUrl(params.url);
}

void NetworkImageWidget::setLocalFile(const QString &path)
{
    m_current = QUrl::fromLocalFile(path);
    m_pixmap = QPixmap(path);
    m_progress->hide();
    setState(m_pixmap.isNull() ? State::Placeholder : State::Loaded);
}

void NetworkImageWidget::setUrl(const QUrl &url)
{
    m_params.url = url;
    request(url, State::Loaded);
}

void NetworkImageWidget::request(const QUrl &url, State whenReady)
{
    m_current = url;
    m_pendingState = whenReady;
    auto &cache = NetworkImageCache::instance();
    if (auto pm = cache.cached(url)) {
        m_pixmap = *pm;
        m_progress->hide();
        setState(whenReady);
        return;
    }
    m_pixmap = QPixmap();
    if (whenReady == State::Loaded) {
        m_progress->setValue(std::nullopt);
        m_progress->show();
        setState(State::Loading);
    }
    cache.load(url);
}

void NetworkImageWidget::onLoaded(const QUrl &url)
{
    if (url != m_current || (m_state != State::Loading && m_pendingState != State::Fallback))
        return;
    if (auto pm = NetworkImageCache::instance().cached(url))
        m_pixmap = *pm;
    m_progress->hide();
    setState(m_pendingState);
}

void NetworkImageWidget::onFailed(const QUrl &url)
{
    if (url != m_current)
        return;
    m_progress->hide();
    if (m_pendingState == State::Loaded && m_params.fallbackUrl && *m_params.fallbackUrl != url) {
        // the picture is missing: show the server's placeholder picture instead
        setState(State::Fallback);
        request(*m_params.fallbackUrl, State::Fallback);
        return;
    }
    m_pixmap = QPixmap();
    setState(State::Placeholder);
}

void NetworkImageWidget::onProgress(const QUrl &url, qint64 received, qint64 total)
{
    if (url != m_current || m_state != State::Loading)
        return;
    m_progress->setValue(total > 0 ? std::optional<double>(double(received) / double(total)) : std::nullopt);
}

void NetworkImageWidget::setState(State s)
{
    if (m_state == s) {
        update();
        return;
    }
    m_state = s;
    update();
    Q_EMIT stateChanged(s);
}

void NetworkImageWidget::resizeEvent(QResizeEvent *)
{
    m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
}

void NetworkImageWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF outer(rect());
    const double f = m_params.frameWidth;
    const QRectF inside = outer.adjusted(
        f + m_params.innerSpace, f + m_params.innerSpace, -f - m_params.innerSpace, -f - m_params.innerSpace);
    QPainterPath clip;
    if (m_params.circle)
        clip.addEllipse(inside);
    else
        clip.addRect(inside);

    p.save();
    p.setClipPath(clip);
    if (!m_pixmap.isNull() && m_state != State::Placeholder && m_state != State::Loading) {
        // cover: fill the shape, cropping the longer side
        const QSizeF src = m_pixmap.deviceIndependentSize();
        const double scale = std::max(inside.width() / src.width(), inside.height() / src.height());
        const QSizeF drawn = src * scale;
        const QRectF target(inside.center().x() - drawn.width() / 2, inside.center().y() - drawn.height() / 2,
            drawn.width(), drawn.height());
        p.drawPixmap(target, m_pixmap, QRectF(QPointF(0, 0), QSizeF(m_pixmap.size())));
    } else {
        p.fillPath(clip, palette::grey200());
        if (m_state == State::Placeholder) {
            p.setFont(iconFont(inside.width() * 0.6));
            p.setPen(palette::grey400());
            p.drawText(inside, Qt::AlignCenter, QStringLiteral("person"));
        }
    }
    p.restore();

    if (f > 0) {
        p.setPen(QPen(m_params.frameColor, f));
        p.setBrush(Qt::NoBrush);
        const QRectF frame = outer.adjusted(f / 2, f / 2, -f / 2, -f / 2);
        if (m_params.circle)
            p.drawEllipse(frame);
        else
            p.drawRect(frame);
    }
}
