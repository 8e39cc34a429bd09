/*
 * Registers two builders that turn a map of arguments into an input widget, one for the keyboard
 * sheet and one for the number dialog. Each wraps the generic callback from the map in a typed one
 * and hands it to the widget it creates. A missing title or text becomes an empty string and a
 * missing flag becomes false.
 */
#include "ui/widgets/text_input/text_input_sheets.h"

#include "core/constants/app_colors.h"
#include "core/controllers/keyboard_controllers/keyboard_sheet.h"
#include "core/controllers/widget_controllers/number_input_controller.h"
#include "ui/app/widget_ui.h"
#include "ui/widgets/text_input/keyboard_widget.h"
#include "ui/widgets/text_input/number_input_modal_widget.h"
#include "ui/widgets/text_input/text_input_style.h"
#include "ui/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Gives an empty callback when the key is absent or holds another type, so callers can test the
// result before using it.
UiValueCallback callbackArg(const QVariantMap &args, const QString &key)
{
    const QVariant v = args.value(key);
    if (v.metaType() == QMetaType::fromType<UiValueCallback>())
        return v.value<UiValueCallback>();
    return {};
}
} // namespace

void registerTextInputSheets(WidgetUi &ui)
{
    ui.registerSheet(keyboard_sheet::name, [](const QVariantMap &args) -> QWidget * {
        std::function<void(const QString &)> onAccept;
        // Without a callback onAccept stays empty instead of wrapping an empty function, which
        // would throw when called.
        if (UiValueCallback cb = callbackArg(args, keyboard_sheet::argOnAccept))
            onAccept = [cb](const QString &text) { cb(text); };
        return new KeyboardWidget(args.value(keyboard_sheet::argTitle).toString(), std::move(onAccept),
            args.value(keyboard_sheet::argText).toString(), args.value(keyboard_sheet::argIsNumeric).toBool(),
            args.value(keyboard_sheet::argReadOnly).toBool());
    });

    ui.registerDialog(number_input_dialog::name, [](const QVariantMap &args) -> QWidget * {
        std::function<void(double)> onAccept;
        if (UiValueCallback cb = callbackArg(args, number_input_dialog::argOnAccept))
            onAccept = [cb](double value) { cb(value); };
        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("numberInputDialog"));
        // The selector names the card by its object name, so the white background and round
        // corners do not spread to the widgets inside it.
        card->setStyleSheet(QStringLiteral("#numberInputDialog { background: white; border-radius: 8px; }"));
        card->setAttribute(Qt::WA_StyledBackground);
        card->setFixedWidth(360);
        auto *col = new QVBoxLayout(card);
        col->setContentsMargins(16, 14, 16, 14);
        col->setSpacing(10);
        auto *title = new QLabel(args.value(number_input_dialog::argTitle).toString(), card);
        title->setObjectName(QStringLiteral("numberInputTitle"));
        title->setFont(appFont(18, QFont::Bold));
        title->setStyleSheet(QStringLiteral("color: %1;").arg(textColor().name()));
        col->addWidget(title);
        // The card is the parent of the title and the number pad, so deleting the returned card
        // deletes them too.
        col->addWidget(
            new NumberInputModalWidget(std::move(onAccept), args.value(number_input_dialog::argText).toString(),
                args.value(number_input_dialog::argIsUseGetBack).toBool(), card));
        return card;
    });
}
