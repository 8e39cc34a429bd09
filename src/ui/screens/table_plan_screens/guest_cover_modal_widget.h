#pragma once

#include "ui/widgets/keypad_button_widget.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

class TextFieldWidget;

// A digit key of the guest cover keypad: passes its own label to the key callback; greyed and inert
// without one.
class GuestCoverKeypadButtonWidget : public KeypadButtonWidget
{
    Q_OBJECT
public:
    GuestCoverKeypadButtonWidget(
        const QString &label, std::function<void(const QString &)> onKey, QWidget *parent = nullptr);
};

// An action key of the guest cover keypad ("cancel", "accept"), its label in the given colour (the
// primary colour when none).
class GuestCoverKeypadAcctionButtonWidget : public KeypadButtonWidget
{
    Q_OBJECT
public:
    GuestCoverKeypadAcctionButtonWidget(std::function<void()> onPressed, const QString &label,
        std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);
};

// The guest cover keypad: a read-only field with the owner's text and a backspace icon that clears
// it, the digits 1 to 9 in three rows and a last row of "cancel", "0" and "accept". It keeps no value:
// the owner holds the text, decides what each key does and calls setText when the text changed.
class GuestCoverModalWidget : public QWidget
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void()> onClear;
        std::function<void(const QString &)> onKey;
        std::function<void()> onAccept;
        std::function<void()> onCancel;
    };

    GuestCoverModalWidget(const QString &text, Callbacks callbacks, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    TextFieldWidget *field() const { return m_field; }
    // The key with this label ("0".."9", or the translated "cancel" / "accept").
    KeypadButtonWidget *key(const QString &label) const;

    QSize sizeHint() const override;

private:
    TextFieldWidget *m_field = nullptr;
    QList<KeypadButtonWidget *> m_keys;
};

// The dialog content the table plan opens by name (guest_cover_dialog): the keypad, redrawn from the
// owner's text whenever the owner says it changed.
QWidget *buildGuestCoverDialog(const QVariantMap &args);
