#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;

// A keyboard-wedge barcode scanner types its code as fast keys. While it lives, this listener
// collects the printable keys typed anywhere in the application and reports them as one code once no
// key came for 200 ms (or at Enter). It takes no key away from the focused field. The wait goes through
// the current clock.
class BarcodeListener : public QObject
{
    Q_OBJECT
public:
    static constexpr int bufferMs = 200;

    explicit BarcodeListener(std::function<void(const QString &code)> onBarcodeScanned, QObject *parent = nullptr);
    ~BarcodeListener() override;

    QString buffered() const { return m_buffer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take(const QKeyEvent *key);
    void flush();

    std::function<void(const QString &)> m_onBarcodeScanned;
    QString m_buffer;
    quint64 m_ticket = 0;
};
