#include "ui/widgets/barcode_listener.h"

#include "core/models/clock.h"
#include "ui/app/widget_ui.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <optional>

// The one key watcher behind every listener, made with the first one and kept with the application: a
// listener may go while the reader hands a code round.
class KeyBurstReader : public QObject
{
public:
    static KeyBurstReader *get(bool create)
    {
        static QPointer<KeyBurstReader> reader;
        if (!reader && create && qApp)
            reader = new KeyBurstReader;
        return reader;
    }

    void add(BarcodeListener *l) { m_listeners.append(l); }
    void remove(BarcodeListener *l)
    {
        m_listeners.removeAll(l);
        m_listeners.removeAll(nullptr);
    }
    QString buffered() const { return m_burst; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || m_listeners.isEmpty())
            return QObject::eventFilter(watched, event);
        // A key not taken by the focused widget travels up to its parents; read it once, where it was
        // first delivered.
        QWidget *focus = QApplication::focusWidget();
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !(widget == focus || (!focus && widget->isWindow())))
            return QObject::eventFilter(watched, event);
        return read(static_cast<QKeyEvent *>(event));
    }

private:
    KeyBurstReader() : QObject(qApp)
    {
        m_silence.setSingleShot(true);
        m_silence.setInterval(BarcodeListener::bufferMs);
        connect(&m_silence, &QTimer::timeout, this, [this] { endBurst(); });
        qApp->installEventFilter(this);
    }
    ~KeyBurstReader() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

    static qint64 timeOf(const QKeyEvent *key)
    {
        // The platform stamps real key presses: their pace survives a busy moment of the event loop.
        // Keys made up by tests carry no stamp; their time is the current clock's.
        return key->timestamp() != 0 ? qint64(key->timestamp()) : clock_source::now().msecsSinceEpoch();
    }

    // Returns whether the key is kept from its widget.
    bool read(const QKeyEvent *key)
    {
        if (key->isAutoRepeat()) {
            // A held key repeats fast, but it is a person's.
            endBurst();
            return false;
        }
        const qint64 now = timeOf(key);
        const bool close = m_last.has_value() && now >= *m_last && now - *m_last <= BarcodeListener::keyGapMs;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!close) {
                // Enter at a person's pace is the field's own, unless it closes a scan that just ended.
                const std::optional<qint64> scanEnd = m_scanning ? m_last : m_scanEnd;
                const bool scanSuffix = scanEnd && now >= *scanEnd && now - *scanEnd <= BarcodeListener::bufferMs;
                endBurst();
                m_scanEnd.reset();
                return scanSuffix;
            }
            // A burst closed by Enter is a scan even when short; one key and Enter may be a person's.
            const bool taken = m_scanning || (m_burst.size() >= 2 && claim());
            endBurst();
            return taken;
        }
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false; // Shift and the like: a scanner sends them within its codes
        if (!close) {
            endBurst();
            m_scanEnd.reset();
            startBurst();
        }
        m_burst += text;
        m_last = now;
        m_silence.start();
        if (!m_scanning && m_burst.size() >= BarcodeListener::minScanLength)
            claim();
        return m_scanning;
    }

    void startBurst()
    {
        m_field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        m_fieldText = m_field ? m_field->text() : QString();
        m_fieldCursor = m_field ? m_field->cursorPosition() : 0;
    }

    // Takes the burst as a scan when a listener would get its code, and takes back what it typed.
    bool claim()
    {
        // Only a one-line field can be given back exactly what it held.
        const QWidget *focus = QApplication::focusWidget();
        if (qobject_cast<const QTextEdit *>(focus) || qobject_cast<const QPlainTextEdit *>(focus)
            || qobject_cast<const QAbstractSpinBox *>(focus))
            return false;
        if (!hasTarget())
            return false;
        m_scanning = true;
        if (m_field && m_field->text() != m_fieldText) {
            // As an edit, so that whoever follows the field's typing sees the text come back too.
            m_field->selectAll();
            m_field->insert(m_fieldText);
            m_field->setCursorPosition(m_fieldCursor);
        }
        return true;
    }

    bool hasTarget() const
    {
        for (const QPointer<BarcodeListener> &l : m_listeners) {
            if (l && l->isTarget())
                return true;
        }
        return false;
    }

    void endBurst()
    {
        m_silence.stop();
        const QString code = m_scanning ? m_burst : QString();
        if (m_scanning)
            m_scanEnd = m_last;
        m_burst.clear();
        m_scanning = false;
        m_last.reset();
        m_field = nullptr;
        if (code.isEmpty())
            return;
        const QList<QPointer<BarcodeListener>> listeners = m_listeners;
        for (const QPointer<BarcodeListener> &l : listeners) {
            if (l && l->isTarget() && l->m_onBarcodeScanned)
                l->m_onBarcodeScanned(code);
        }
    }

    QList<QPointer<BarcodeListener>> m_listeners;
    QString m_burst;
    std::optional<qint64> m_last;
    std::optional<qint64> m_scanEnd; // the last key of the scan read last
    bool m_scanning = false;
    QPointer<QLineEdit> m_field;
    QString m_fieldText;
    int m_fieldCursor = 0;
    QTimer m_silence;
};

BarcodeListener::BarcodeListener(std::function<void(const QString &)> onBarcodeScanned, QObject *parent)
    : QObject(parent), m_onBarcodeScanned(std::move(onBarcodeScanned))
{
    if (KeyBurstReader *reader = KeyBurstReader::get(true))
        reader->add(this);
}

BarcodeListener::~BarcodeListener()
{
    if (KeyBurstReader *reader = KeyBurstReader::get(false))
        reader->remove(this);
}

QString BarcodeListener::buffered() const
{
    const KeyBurstReader *reader = KeyBurstReader::get(false);
    return reader ? reader->buffered() : QString();
}

QWidget *BarcodeListener::owner() const
{
    return qobject_cast<QWidget *>(parent());
}

bool BarcodeListener::isTarget() const
{
    const QWidget *w = owner();
    if (!w || !w->isVisible())
        return false;
    // While a dialog or sheet is open, only what lies in the one on top hears the scanner.
    const WidgetUi *ui = WidgetUi::current();
    const QWidget *top = ui ? ui->topLayer() : nullptr;
    return !top || top == w || top->isAncestorOf(w);
}
