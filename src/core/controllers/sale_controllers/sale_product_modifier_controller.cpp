/*
 * Both ways of typing, in the field or on the on-screen keyboard, end by copying textController's
 * text into searchText.
 */
#include "core/controllers/sale_controllers/sale_product_modifier_controller.h"

#include "core/app/locator.h"
#include "core/controllers/widget_controllers/text_editing_controller.h"
#include "core/languages/language.h"
#include "core/services/app_service/i_app_service.h"

#include <QPointer>

SaleProductModifierController::SaleProductModifierController() : textController(new TextEditingController({}, this))
{
}

void SaleProductModifierController::onValueChanged(const QString &text)
{
    Q_UNUSED(text);
    searchText = textController->text();
}

void SaleProductModifierController::onValueAccept(const QString &text)
{
    // The field is set first because searchText is read back from it and would otherwise get the
    // previous text.
    textController->setText(text);
    searchText = textController->text();
}

void SaleProductModifierController::onKeyboardPressed()
{
    // Should the keyboard answer after this controller is destroyed, the guarded pointer is null
    // and the text is dropped.
    QPointer<SaleProductModifierController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(QStringLiteral("search")),
        [self](const QString &text) {
            if (self)
                self->onValueAccept(text);
        },
        textController->text());
}
