/*
 * Shows a page with one multi-line text field, filled from the route's arguments, and an accept
 * button. The arguments are kept in m_args because the callback and the required flag are read
 * from them only when accept is pressed.
 */
#include "ui/screens/note_screens/note_screen_stand_in.h"

#include "core/app/app.h"
#include "core/controllers/note_controllers/note_screen_route.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/ui_page_center_widget.h"

#include <QVBoxLayout>

NoteScreenStandIn::NoteScreenStandIn(const QVariantMap &args, QWidget *parent) : QWidget(parent), m_args(args)
{
    setObjectName(QStringLiteral("noteScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BackAppBarWidget(
        translate(QStringLiteral("note")),
        [] {
            // The port is asked for only if one is installed, so the page can also be shown
            // without it; the back button then does nothing.
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        this));

    auto *body = new QWidget;
    auto *inner = new QVBoxLayout(body);
    inner->setContentsMargins(20, 20, 20, 20);
    TextFieldWidget::Options o;
    o.hintText = translate(QStringLiteral("note"));
    o.isUseLabelText = true;
    o.maxLines = 4;
    o.textInputType = TextInputType::Multiline;
    m_field = new TextFieldWidget(args.value(note_screen::argText).toString(), o, body);
    m_field->setObjectName(QStringLiteral("noteField"));
    inner->addWidget(m_field);
    inner->addStretch(1);

    m_accept = new ButtonSuccessWidget(
        translate(QStringLiteral("accept")), [this] { onAccept(); }, 5);
    m_accept->setObjectName(QStringLiteral("noteAccept"));
    m_accept->setFixedWidth(160);
    UIPageCenterWidget::Params p;
    p.width = 800;
    p.child = body;
    p.footerItems = { m_accept };
    p.background = QColor(Qt::white);
    col->addWidget(new UIPageCenterWidget(p), 1);
}

// Trimming comes before the check, so a text of spaces counts as empty. If a note is required,
// that gives a warning and the callback is not called, leaving the page open for another try. If
// it is optional, the empty text is handed on.
void NoteScreenStandIn::onAccept()
{
    const QString text = m_field->text().trimmed();
    if (m_args.value(note_screen::argIsRequired).toBool() && text.isEmpty()) {
        App::warning(translate(QStringLiteral("require")) + QLatin1Char(' ') + translate(QStringLiteral("note")),
            translate(QStringLiteral("please_enter_note_to_continue")));
        return;
    }
    const UiValueCallback done = m_args.value(note_screen::argOnSelected).value<UiValueCallback>();
    // Without a callback in the arguments, accept has no effect.
    if (done)
        done(text);
}
