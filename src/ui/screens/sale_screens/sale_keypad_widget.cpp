/*
 * Shows a value in a strip above a keypad of three columns and leaves all editing to its owner. A
 * key hands its label to onValueChanged and the backspace button calls onClearValuePressed, but
 * neither changes the display. The new text appears only when the owner passes it to setValue(),
 * so appending, deleting and checking the input belong there.
 */
#include "ui/screens/sale_screens/sale_keypad_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/keypad_button_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The grey strip with its thin bottom line.
class DisplayStrip : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The line is painted after the grey fill, since the reverse order would cover it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette::grey200());
        p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), QColor(0, 0, 0, 115));
    }
};

} // namespace

// The parameters are moved into the member before the body runs, so the body must read m_params;
// the argument no longer holds its values.
SaleKeypadWidget::SaleKeypadWidget(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("saleKeypad"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *strip = new DisplayStrip(this);
    strip->setObjectName(QStringLiteral("saleKeypadDisplay"));
    strip->setFixedHeight(m_params.inputHeight);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(10, 0, 0, 0);
    row->setSpacing(5);
    m_display = new TextWidget(QString(), {}, strip);
    // Cut off at the right edge, never wrapped.
    m_display->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_display->setWordWrap(false);
    row->addWidget(m_display, 1);
    m_back = new TapSurface(strip);
    m_back->setObjectName(QStringLiteral("saleKeypadBack"));
    // The button is a square whose side is the height of the strip, so it follows inputHeight.
    m_back->setFixedSize(m_params.inputHeight, m_params.inputHeight);
    TapSurface::Look look;
    look.fill = palette::withOpacity(dangerColor(), 0.1);
    m_back->setLook(look);
    auto *backRow = new QHBoxLayout(m_back);
    backRow->setContentsMargins(10, 8, 10, 8);
    auto *glyph = new IconLabel(QStringLiteral("backspace"), 16, dangerColor(), m_back);
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    backRow->addWidget(glyph, 0, Qt::AlignCenter);
    // The handler holds its own copy of the action, and a missing action makes the press do
    // nothing.
    const auto onClear = m_params.onClearValuePressed;
    m_back->setOnTap([onClear] {
        if (onClear)
            onClear();
    });
    row->addWidget(m_back);
    col->addWidget(strip);
    col->addSpacing(m_params.inputMarginBottom);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(m_params.spacing);
    const QStringList labels { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
        QStringLiteral("00"), QStringLiteral("0"), QStringLiteral(".") };
    const auto onKey = m_params.onValueChanged;
    for (int i = 0; i < labels.size(); ++i) {
        KeypadButtonWidget::Params kp;
        kp.text = labels[i];
        kp.minHeight = m_params.buttonHeight;
        kp.textSize = m_params.fontSize;
        kp.textColor = palette::grey800();
        kp.margin = QMargins();
        kp.radius = 0;
        // Each handler captures a copy of its label, as it runs long after the loop has ended.
        const QString label = labels[i];
        kp.onPressed = [onKey, label] {
            if (onKey)
                onKey(label);
        };
        auto *key = new KeypadButtonWidget(kp, this);
        key->setObjectName(QStringLiteral("saleKey_") + label);
        // The index gives the cell, three to a row: "00" has index 9 and lands in row 3, column 0,
        // with "0" and "." to its right. Reordering the labels therefore moves the keys.
        grid->addWidget(key, i / 3, i % 3);
        m_keys.append(key);
    }
    // Equal stretch shares the width evenly among the columns.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    col->addLayout(grid);
    // The display was created empty, so this first call gives it its value or the hint. It needs
    // m_display to exist already.
    showValue();
}

// Replaces the shown value without calling any callback, so the owner can use it from within
// onValueChanged without starting a loop.
void SaleKeypadWidget::setValue(const QString &value)
{
    m_params.value = value;
    showValue();
}

// The whole label must match, so "0" does not find "00". An unknown label gives null.
KeypadButtonWidget *SaleKeypadWidget::key(const QString &label) const
{
    for (KeypadButtonWidget *k : m_keys) {
        if (k->text() == label)
            return k;
    }
    return nullptr;
}

// An empty value shows an italic hint in its place, while "0" counts as a value. The style is
// built afresh on each call, so the look of the hint does not linger once a number is entered.
void SaleKeypadWidget::showValue()
{
    TextWidget::Style st;
    if (m_params.value.isEmpty()) {
        st.italic = true;
        st.size = 14;
        st.color = palette::black54();
        m_display->setStyle(st);
        m_display->setText(translate(QStringLiteral("enter_number")));
    } else {
        st.size = 16;
        st.color = palette::black87();
        m_display->setStyle(st);
        m_display->setText(m_params.value);
    }
}
