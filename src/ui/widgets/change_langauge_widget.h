#pragma once

#include <QWidget>
#include <functional>

class TapSurface;
class TextWidget;

// The two language buttons of the sign-in screen; the caption of the language in use is in the danger
// colour.
class ChangeLangaugeWidget : public QWidget
{
    Q_OBJECT
public:
    ChangeLangaugeWidget(std::function<void()> onKhmer, std::function<void()> onEnglish, QWidget *parent = nullptr);

    TapSurface *khmerButton() const { return m_khmer; }
    TapSurface *englishButton() const { return m_english; }
    TextWidget *khmerCaption() const { return m_khmerText; }
    TextWidget *englishCaption() const { return m_englishText; }

private:
    TapSurface *m_khmer = nullptr;
    TapSurface *m_english = nullptr;
    TextWidget *m_khmerText = nullptr;
    TextWidget *m_englishText = nullptr;
};
