/*
 * Shows a Khmer and an English button side by side in the middle of the row and marks the language
 * in use. That language is read once, in the constructor, so a later change shows only in a newly
 * built widget. A tap just runs the handler passed in; switching the language is left to it.
 */
#include "ui/widgets/change_langauge_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>

namespace {
// Hands back the button as the result and its label through `caption`, which must not be null
// because it is written without a check. The parent owns the button, and the button owns the
// label.
TapSurface *outlinedButton(
    QWidget *parent, const QString &text, bool current, std::function<void()> onTap, TextWidget **caption)
{
    auto *button = new TapSurface(parent);
    TapSurface::Look look;
    look.fill = palette::withOpacity(Qt::white, 0.7);
    look.borderColor = palette::black12();
    look.borderWidth = 1;
    look.radius = 4;
    look.ripple = palette::withOpacity(dangerColor(), 0.12);
    button->setLook(look);
    button->setFixedHeight(37);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(16, 0, 16, 0);
    TextWidget::Style st;
    st.size = 14;
    st.weight = 500;
    st.alignment = Qt::AlignCenter;
    // Only the text colour tells the current language apart; its button stays tappable.
    st.color = current ? dangerColor() : palette::grey700();
    *caption = new TextWidget(text, st, button);
    row->addWidget(*caption);
    button->setOnTap(std::move(onTap));
    return button;
}
} // namespace

ChangeLangaugeWidget::ChangeLangaugeWidget(
    std::function<void()> onKhmer, std::function<void()> onEnglish, QWidget *parent)
    : QWidget(parent)
{
    // Any language code other than "en" marks the Khmer button.
    const bool english = App::currentLanguage == QStringLiteral("en");
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // This stretch and the equal one at the end centre the pair.
    row->addStretch(1);
    m_khmer = outlinedButton(this, QStringLiteral(u"ខ្មែរ"), !english, std::move(onKhmer), &m_khmerText);
    m_khmer->setObjectName(QStringLiteral("khmerButton"));
    m_english = outlinedButton(this, QStringLiteral("English"), english, std::move(onEnglish), &m_englishText);
    m_english->setObjectName(QStringLiteral("englishButton"));
    row->addWidget(m_khmer);
    row->addWidget(m_english);
    row->addStretch(1);
}
