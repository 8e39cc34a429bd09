#pragma once

#include <QImage>
#include <QWidget>

// A QR symbol of a text, drawn square at the widget's size with a quiet zone of one module.
class QrCodeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QrCodeWidget(const QString &text, int size, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    // The modules, one pixel each (black on white); a null image when the text could not be encoded.
    const QImage &modules() const { return m_modules; }

    // The symbol of a text; null when the encoder refuses it.
    static QImage encode(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QImage m_modules;
};
