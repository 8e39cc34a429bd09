#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class KeypadButtonWidget;
class TapSurface;
class TextWidget;

// The number pad of the sale dialogs: a display strip with a back key over the keys "1" to "9", "00", "0"
// and ".". It keeps no number of its own: it shows the text its owner gives, hands each key's label to the
// owner and tells it of the back key; the owner decides what the text becomes and builds the pad anew (or
// calls setValue) to show it.
class SaleKeypadWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString value;
        std::function<void(const QString &key)> onValueChanged;
        std::function<void()> onClearValuePressed;
        int buttonHeight = 55;
        int inputHeight = 45;
        double fontSize = 14;
        int inputMarginBottom = 0;
        int spacing = 0;
    };

    explicit SaleKeypadWidget(Params params, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const { return m_params.value; }
    // What the display shows: the value, or "Enter Number" while it is empty.
    TextWidget *display() const { return m_display; }
    TapSurface *backKey() const { return m_back; }
    // The twelve keys in reading order.
    const QList<KeypadButtonWidget *> &keys() const { return m_keys; }
    KeypadButtonWidget *key(const QString &label) const;

private:
    void showValue();

    Params m_params;
    TextWidget *m_display = nullptr;
    TapSurface *m_back = nullptr;
    QList<KeypadButtonWidget *> m_keys;
};
