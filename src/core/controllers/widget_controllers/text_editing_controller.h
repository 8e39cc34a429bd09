#pragma once

#include <QObject>
#include <QString>

// A text holder that a screen's controller keeps and a field edits, so the controller can read and
// clear the field's text without knowing the widget.
class TextEditingController : public QObject
{
    Q_OBJECT
public:
    explicit TextEditingController(const QString &text = {}, QObject *parent = nullptr) : QObject(parent), m_text(text)
    {
    }

    const QString &text() const { return m_text; }
    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        Q_EMIT textChanged(m_text);
    }
    void clear() { setText(QString()); }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QString m_text;
};

// A focus handle that a controller can hold: it asks the field to take or drop the focus, and the
// field reports its focus back.
class FocusNode : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool hasFocus() const { return m_hasFocus; }
    void requestFocus() { Q_EMIT focusRequested(); }
    void unfocus() { Q_EMIT unfocusRequested(); }

    // Called by the field.
    void setHasFocus(bool focus)
    {
        if (focus == m_hasFocus)
            return;
        m_hasFocus = focus;
        Q_EMIT focusChanged(focus);
    }

Q_SIGNALS:
    void focusRequested();
    void unfocusRequested();
    void focusChanged(bool hasFocus);

private:
    bool m_hasFocus = false;
};
