#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Keys stamped with their own times, as the platform stamps real ones, so that a test sets the pace the
// barcode listener reads: a person's keys come far apart, a scanner's a few milliseconds apart. Each call
// starts after a pause.
class KeyTyper
{
public:
    static constexpr int personsPaceMs = 140;
    static constexpr int scannersPaceMs = 4;

    // Types a text, `gapMs` between keys.
    void type(QWidget *target, const QString &text, int gapMs)
    {
        m_ms += 1000;
        for (const QChar ch : text) {
            const int code = ch.isLetter() ? ch.toUpper().unicode() : ch.unicode();
            key(target, code, QString(ch), gapMs);
        }
    }
    void typeAtPersonsPace(QWidget *target, const QString &text) { type(target, text, personsPaceMs); }
    void scan(QWidget *target, const QString &text) { type(target, text, scannersPaceMs); }

    // Enter, `gapMs` after the last key.
    void enter(QWidget *target, int gapMs) { key(target, Qt::Key_Return, QStringLiteral("\r"), gapMs); }

private:
    void key(QWidget *target, int code, const QString &text, int gapMs)
    {
        m_ms += quint64(gapMs);
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        press.setTimestamp(m_ms);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        release.setTimestamp(m_ms);
        QApplication::sendEvent(target, &release);
    }

    quint64 m_ms = 1000000;
};
