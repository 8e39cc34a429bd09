/*
 * Shows a small dialog for typing a note, with cancel, accept, and accept-and-save buttons. The
 * text, typed or entered through the on-screen keyboard, is mirrored in m_text, which both accept
 * buttons pass to their handlers. The dialog does not close itself after accepting; that is left
 * to the handlers. fromArgs() wraps the route's generic callbacks into the text handlers the
 * constructor takes.
 */
#include "ui/screens/note_screens/new_note_dialog_widget.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/constants/app_colors.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/languages/language.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

NewNoteDialogWidget::NewNoteDialogWidget(
    const QString &title, TextHandler onAccept, TextHandler onSave, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("newNoteDialog"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#newNoteDialog { background: white; border-radius: 8px; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(24, 20, 24, 16);
    col->setSpacing(16);
    TextWidget::Style st;
    st.size = 18;
    st.weight = 700;
    st.color = textColor();
    auto *caption = new TextWidget(title, st, this);
    caption->setObjectName(QStringLiteral("newNoteTitle"));
    col->addWidget(caption);

    TextFieldWidget::Options o;
    o.hintText = translate(QStringLiteral("note"));
    o.icon = IconGlyph { QStringLiteral("keyboard") };
    o.onIconPressed = [this](const QString &) { onKeyboardPressed(); };
    o.onValueChanged = [this](const QString &text) { m_text = text; };
    m_field = new TextFieldWidget(QString(), o, this);
    m_field->setObjectName(QStringLiteral("newNoteField"));
    if (QLineEdit *edit = m_field->lineEdit()) {
        // the hint in italics, the typed text upright
        auto italicWhenEmpty = [edit] {
            QFont f = edit->font();
            f.setItalic(edit->text().isEmpty());
            edit->setFont(f);
        };
        connect(edit, &QLineEdit::textChanged, edit, italicWhenEmpty);
        // textChanged fires only on a change, so the initially empty field needs this call to
        // start in italics.
        italicWhenEmpty();
    }
    col->addWidget(m_field);

    auto *row = new QHBoxLayout;
    row->setSpacing(5);
    row->addStretch(1);
    // The translation key also names the button, so "cancel" gives "newNote_cancel".
    auto button = [this](const QString &key, const QColor &color, std::function<void()> onTap) {
        ButtonWidget::Options b;
        b.text = translate(key);
        b.fontSize = 14;
        b.background = color;
        b.radius = 5;
        b.height = 40;
        b.width = 100;
        b.onTap = std::move(onTap);
        auto *w = new ButtonWidget(b, this);
        w->setObjectName(QStringLiteral("newNote_") + key);
        return w;
    };
    // Closes the dialog without calling either handler, so the typed text is dropped.
    m_cancel = button(QStringLiteral("cancel"), dangerColor(), [] { App::onCloseDialog(); });
    QPointer<NewNoteDialogWidget> self(this);
    m_accept = button(QStringLiteral("accept"), infoColor(), [self, onAccept] {
        if (self && onAccept)
            onAccept(self->m_text);
    });
    m_save = button(QStringLiteral("accept_and_save"), successColor(), [self, onSave] {
        if (self && onSave)
            onSave(self->m_text);
    });
    row->addWidget(m_cancel);
    row->addWidget(m_accept);
    row->addWidget(m_save);
    col->addLayout(row);
}

QSize NewNoteDialogWidget::sizeHint() const
{
    // The field at least 450 wide where the window has room; a phone's window narrows it.
    QSize s = QWidget::sizeHint();
    // The 450 is meant for the field, so the side margins come on top: 450 + 24 + 24 = 498, or the
    // layout's own width if that is larger.
    const QMargins m = layout()->contentsMargins();
    s.setWidth(std::max(450 + m.left() + m.right(), s.width()));
    return s;
}

// Opens the keyboard with the present text as its start value; without a registered app service
// the icon does nothing. The answer comes through a callback that may outlive the dialog, hence
// the guarded pointer.
void NewNoteDialogWidget::onKeyboardPressed()
{
    if (!locator().isRegistered<IAppService>())
        return;
    QPointer<NewNoteDialogWidget> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(QStringLiteral("note")),
        [self](const QString &text) {
            if (!self)
                return;
            self->m_field->setControllerInput(text);
            // Set here as well, so the accept buttons see the new text without relying on the
            // field to report a change made from code.
            self->m_text = text;
        },
        m_text);
}

// The wrappers are never empty themselves, so the check that counts is the one inside them: when
// the route brings no callback, a press on that button does nothing.
QWidget *NewNoteDialogWidget::fromArgs(const QVariantMap &args)
{
    const UiValueCallback accept = args.value(new_note_dialog::argOnAccept).value<UiValueCallback>();
    const UiValueCallback save = args.value(new_note_dialog::argOnSave).value<UiValueCallback>();
    return new NewNoteDialogWidget(
        args.value(new_note_dialog::argTitle).toString(),
        [accept](const QString &text) {
            if (accept)
                accept(QVariant(text));
        },
        [save](const QString &text) {
            if (save)
                save(QVariant(text));
        });
}
