/*
 * Paints the table plan's background pictures: patterns drawn in code, or server pictures taken
 * from the shared network image cache. paint() picks the source for a model; builtIn() draws a
 * pattern the first time its path is asked for and keeps it for the rest of the run.
 * DecorationImageWidget sits on top: a new model or an arriving server picture empties its scaled
 * copy, and the next paint event fills that copy again through paint(). The function-level caches
 * have no lock, so the calls belong on the GUI thread.
 */
#include "ui/screens/table_plan_screens/table_plan_pictures.h"

#include "ui/widgets/network_image.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSet>
#include <QUrl>
#include <cmath>

namespace table_plan_pictures {

namespace {

// Patterns are drawn at this size and later stretched to the target rectangle, so their
// proportions follow the widget's.
constexpr int kW = 960;
constexpr int kH = 600;

// A new QImage holds undefined pixels, so the fill has to come before any drawing that leaves
// gaps.
QImage canvas(const QColor &ground)
{
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(ground);
    return img;
}

// The default room: a warm dining room, soft light from the top.
QImage diningRoom()
{
    QImage img = canvas(QColor(0x5d, 0x40, 0x37));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, kH);
    g.setColorAt(0, QColor(0x8d, 0x6e, 0x63));
    g.setColorAt(1, QColor(0x3e, 0x27, 0x23));
    p.fillRect(img.rect(), g);
    // The centre lies 120 above the top edge and the radius is 768, so straight down the middle
    // the glow reaches zero at y = 648, just past the bottom edge.
    QRadialGradient light(kW / 2.0, -kH * 0.2, kW * 0.8);
    light.setColorAt(0, QColor(255, 236, 179, 120));
    light.setColorAt(1, QColor(255, 236, 179, 0));
    p.fillRect(img.rect(), light);
    p.setPen(QPen(QColor(255, 255, 255, 18), 2));
    // Each line climbs 600 while moving 600 to the right. Starting at -kH gives the first line its
    // end at (0, 0), so the upper left half is striped too.
    for (int x = -kH; x < kW; x += 36)
        p.drawLine(x, kH, x + kH, 0);
    return img;
}

// Wooden planks.
QImage planks()
{
    QImage img = canvas(QColor(0xc8, 0xa2, 0x7a));
    QPainter p(&img);
    // The fixed seed yields the same floor on every run. Adding, removing or reordering a draw
    // from rng changes every plank after it.
    QRandomGenerator rng(4);
    const int h = 40;
    for (int y = 0, row = 0; y < kH; y += h, ++row) {
        // Starting up to 199 left of the edge staggers the joints between rows; the last plank may
        // run past the right edge, where the painter clips it.
        int x = -int(rng.bounded(200));
        while (x < kW) {
            const int len = 180 + int(rng.bounded(220));
            // The shade runs from -15 to 14, which keeps all three channels within 0 to 255 (200 +
            // 14 at the top, 122 - 15 at the bottom).
            const int shade = int(rng.bounded(30)) - 15;
            p.fillRect(QRect(x, y, len, h), QColor(0xc8 + shade, 0xa2 + shade, 0x7a + shade));
            p.setPen(QColor(0, 0, 0, 40));
            p.drawRect(QRect(x, y, len, h));
            p.setPen(QColor(0x8d, 0x6e, 0x4a, 60));
            for (int k = 0; k < 3; ++k) {
                // The grain starts 8 to 31 below the plank's top and ends at most 2 higher or
                // lower, so it stays inside the 40 high plank.
                const int yy = y + 8 + int(rng.bounded(h - 16));
                p.drawLine(x + 10, yy, x + len - 10, yy + int(rng.bounded(5)) - 2);
            }
            x += len;
        }
    }
    return img;
}

// Black and white floor tiles.
QImage checkered()
{
    QImage img = canvas(QColor(0xf5, 0xf5, 0xf5));
    QPainter p(&img);
    const int s = 60;
    for (int y = 0; y < kH; y += s) {
        for (int x = 0; x < kW; x += s) {
            // x and y are multiples of s, so this is column plus row: (60, 0) gives 1 and is dark,
            // (60, 60) gives 2 and stays light.
            if (((x + y) / s) % 2)
                p.fillRect(QRect(x, y, s, s), QColor(0x42, 0x42, 0x42));
        }
    }
    return img;
}

// Pale marble.
QImage marble()
{
    QImage img = canvas(QColor(0xec, 0xef, 0xf1));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator rng(7);
    for (int i = 0; i < 28; ++i) {
        QPainterPath path;
        double x = rng.bounded(kW), y = rng.bounded(kH);
        path.moveTo(x, y);
        for (int k = 0; k < 6; ++k) {
            // A step goes from -40 to 119 across but from -60 to 59 down, so a vein drifts to the
            // right while wandering evenly up and down.
            x += rng.bounded(160) - 40;
            y += rng.bounded(120) - 60;
            path.lineTo(x, y);
        }
        p.setPen(QPen(QColor(0x90, 0xa4, 0xae, 50 + int(rng.bounded(60))), 1 + rng.bounded(2.0)));
        p.drawPath(path);
    }
    return img;
}

// A dotted carpet.
QImage carpet()
{
    QImage img = canvas(QColor(0x2e, 0x4a, 0x62));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd5, 0x4f, 90));
    for (int y = 15; y < kH; y += 30) {
        // Integer division gives the row number: y = 15 is row 0 and starts at 30, y = 45 is row 1
        // and starts at 15, which offsets the dots by half a step.
        for (int x = (y / 30) % 2 ? 15 : 30; x < kW; x += 30)
            p.drawEllipse(QPointF(x, y), 3, 3);
    }
    return img;
}

// Hexagon tiles.
QImage hexagons()
{
    QImage img = canvas(QColor(0xe0, 0xf2, 0xf1));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0xcb, 0xc4), 2));
    const double r = 34;
    // Width of a hexagon standing on a corner. Rows are 1.5 r apart and odd rows shift by half a
    // width, so neighbours share edges; both loops run past the picture to fill its borders.
    const double w = std::sqrt(3.0) * r;
    for (int row = 0; row * 1.5 * r < kH + r; ++row) {
        for (int col = 0; col * w < kW + w; ++col) {
            const double cx = col * w + (row % 2 ? w / 2 : 0);
            const double cy = row * 1.5 * r;
            QPolygonF hex;
            for (int k = 0; k < 6; ++k) {
                // Starting at -30 degrees puts corners at -30 and 30, which makes the sides
                // upright.
                const double a = M_PI / 180 * (60 * k - 30);
                hex << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
            }
            p.drawPolygon(hex);
        }
    }
    return img;
}

// A light floor grid.
QImage grid()
{
    QImage img = canvas(QColor(0xfa, 0xfa, 0xfa));
    QPainter p(&img);
    for (int x = 0; x < kW; x += 20) {
        p.setPen(QColor(0x90, 0xca, 0xf9, x % 100 == 0 ? 160 : 60));
        p.drawLine(x, 0, x, kH);
    }
    for (int y = 0; y < kH; y += 20) {
        p.setPen(QColor(0x90, 0xca, 0xf9, y % 100 == 0 ? 160 : 60));
        p.drawLine(0, y, kW, y);
    }
    return img;
}

// The lined page ground.
QImage lines()
{
    QImage img = canvas(QColor(0xf7, 0xf7, 0xf8));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 10), 1));
    for (int x = -kH; x < kW; x += 18)
        p.drawLine(QPointF(x, kH), QPointF(x + kH, 0));
    return img;
}

} // namespace

QImage builtIn(const QString &assetPath)
{
    // Paths that match nothing are stored as well, as null images, so the comparisons run once per
    // path. Returning by value is cheap because QImage shares its pixels.
    static QHash<QString, QImage> cache;
    if (const auto it = cache.constFind(assetPath); it != cache.constEnd())
        return *it;
    QImage img;
    if (assetPath == table_plan_background::kDefaultPicture)
        img = diningRoom();
    else if (assetPath.endsWith(QLatin1String("table_bg_4.png")))
        img = planks();
    else if (assetPath.endsWith(QLatin1String("table_bg_5.png")))
        img = checkered();
    else if (assetPath.endsWith(QLatin1String("table_bg_7.png")))
        img = marble();
    else if (assetPath.endsWith(QLatin1String("table_bg_8.png")))
        img = carpet();
    else if (assetPath.endsWith(QLatin1String("table_bg_9.png")))
        img = hexagons();
    else if (assetPath.endsWith(QLatin1String("table_bg_10.png")))
        img = grid();
    else if (assetPath == kPageGround)
        img = lines();
    cache.insert(assetPath, img);
    return img;
}

void paint(QPainter &p, const QRectF &rect, const TableLayoutBackgroundModel &image)
{
    if (image.isNetworkImage) {
        const QUrl url(image.image);
        auto &cache = NetworkImageCache::instance();
        if (const auto pm = cache.cached(url)) {
            p.drawPixmap(rect, *pm, QRectF(pm->rect()));
            return;
        }
        // One attempt per address: a picture that cannot be read leaves the room without one.
        static QSet<QString> asked;
        // An address is recorded only when the load starts here. If it is already loading for
        // someone else, it stays unrecorded and a later paint may still request it once.
        if (!asked.contains(image.image) && !cache.isLoading(url)) {
            asked.insert(image.image);
            cache.load(url);
        }
        return;
    }
    const QImage img = builtIn(image.image);
    if (!img.isNull())
        p.drawImage(rect, img);
}

} // namespace table_plan_pictures

DecorationImageWidget::DecorationImageWidget(QWidget *parent) : QWidget(parent)
{
    // The picture covers the widget whole, so nothing beneath it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without dropping the scaled copy, the repaint would reuse the one made before the picture
    // arrived. Passing this as context ends the connection with the widget.
    connect(&NetworkImageCache::instance(), &NetworkImageCache::loaded, this, [this](const QUrl &url) {
        if (m_image.isNetworkImage && url == QUrl(m_image.image)) {
            m_scaled = QImage();
            update();
        }
    });
}

void DecorationImageWidget::setImage(const TableLayoutBackgroundModel &image)
{
    if (image == m_image)
        return;
    m_image = image;
    m_scaled = QImage();
    update();
}

void DecorationImageWidget::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    // Rounded up, so a fractional ratio leaves no pixel of the widget uncovered.
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    // An emptied copy has size 0 x 0 and so fails this test, as does one made for another widget
    // size or screen ratio. A width of 101 at ratio 1.25 needs 127 pixels.
    if (m_scaled.size() != pixels || m_scaled.devicePixelRatio() != dpr) {
        // Opaque, so a repaint copies it rather than blending it.
        m_scaled = QImage(pixels, QImage::Format_RGB32);
        // Set before the painter opens, so the drawing below uses the widget's logical
        // coordinates.
        m_scaled.setDevicePixelRatio(dpr);
        QPainter c(&m_scaled);
        c.setRenderHint(QPainter::SmoothPixmapTransform);
        // paint() may draw nothing while a server picture is on its way, and this colour is then
        // what shows.
        c.fillRect(rect(), QColor(0xf7, 0xf7, 0xf8));
        table_plan_pictures::paint(c, QRectF(rect()), m_image);
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_scaled);
}
