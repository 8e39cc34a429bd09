#include "ui/widgets/barcode_listener.h"

#include "core/models/clock.h"

#include <QApplication>
#include <QCoroTask>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <chrono>

namespace {
QCoro::Task<void> flushLater(QPointer<BarcodeListener> self, quint64 ticket, std::function<void(quint64)> flush)
{
    co_await clock_source::current().sleep(std::chrono::milliseconds(BarcodeListener::bufferMs));
    if (self)
        flush(ticket);
}
} // namespace

BarcodeListener::BarcodeListener(std::function<void(const QString &)> onBarcodeScanned, QObject *parent)
    : QObject(parent), m_onBarcodeScanned(std::move(onBarcodeScanned))
{
    if (qApp)
        qApp->installEventFilter(this);
}

BarcodeListener::~BarcodeListener()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool BarcodeListener::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // A key not taken by the focused widget travels up to its parents; count it once, where it
        // was first delivered.
        QWidget *focus = QApplication::focusWidget();
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == focus || (!focus && widget->isWindow())))
            take(static_cast<QKeyEvent *>(event));
    }
    return QObject::eventFilter(watched, event);
}

void BarcodeListener::take(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        ++m_ticket;
        flush();
        return;
    }
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return;
    m_buffer += text;
    const quint64 ticket = ++m_ticket;
    QPointer<BarcodeListener> self(this);
    flushLater(self, ticket, [self](quint64 t) {
        if (self && self->m_ticket == t)
            self->flush();
    });
}

void BarcodeListener::flush()
{
    const QString code = m_buffer;
    m_buffer.clear();
    if (!code.isEmpty() && m_onBarcodeScanned)
        m_onBarcodeScanned(code);
}
