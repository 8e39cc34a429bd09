/*
 * Turns a text into a QR symbol once, at construction, and draws the stored modules scaled to the
 * widget on each paint. The one-bit image from encode() is the link between the two steps: it
 * holds one pixel for each module, and a null image leaves just the white ground.
 */
#include "ui/screens/coupon_voucher_screens/widgets/qr_code_widget.h"

#include <QPainter>
#include <algorithm>
#include <qrencode.h>

QrCodeWidget::QrCodeWidget(const QString &text, int size, QWidget *parent)
    : QWidget(parent), m_text(text), m_modules(encode(text))
{
    setFixedSize(size, size);
}

QImage QrCodeWidget::encode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QRcode *code
        = QRcode_encodeData(utf8.size(), reinterpret_cast<const unsigned char *>(utf8.constData()), 0, QR_ECLEVEL_M);
    if (!code)
        return {};
    QImage image(code->width, code->width, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // Bit 0 of a module byte tells dark from light; the other bits carry encoder details and are
    // masked off.
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x)
            image.setPixel(x, y, (code->data[y * code->width + x] & 1) ? 1 : 0);
    }
    // The pixels are copied by now, so the encoder's symbol can be released.
    QRcode_free(code);
    return image;
}

void QrCodeWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_modules.isNull())
        return;
    // One module of margin on either side: 21 modules in a 230 pixel widget give n = 23 and 10
    // pixels a module, so module (0, 0) starts at (10, 10).
    const int n = m_modules.width() + 2;
    const double module = double(std::min(width(), height())) / n;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int y = 0; y < m_modules.height(); ++y) {
        for (int x = 0; x < m_modules.width(); ++x) {
            if (m_modules.pixelIndex(x, y) == 1)
                p.drawRect(QRectF((x + 1) * module, (y + 1) * module, module, module));
        }
    }
}
