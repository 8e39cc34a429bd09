/*
 * Registers the open-item dialog and page with the UI, and puts the dialog together from its
 * arguments. The opener's callbacks arrive packed in a QVariantMap: the dialog builder unpacks
 * them, wraps the name and price ones in typed handlers for the body, and gives the other three to
 * the footer buttons. The body reports back through a signal as well, which switches the delete
 * button on and off.
 */
#include "ui/screens/open_item_screens/open_item_screens.h"

#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/languages/language.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/open_item_screens/sale_open_item_modal_widget.h"
#include "ui/screens/open_item_screens/sale_open_item_screen.h"
#include "ui/screens/sale_screens/sale_modal_frame_widget.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/widget_style.h"

namespace {

ButtonWidget *footerButton(const QString &key, const QString &objectName, const QColor &fill, const QVariant &onTap)
{
    // A missing argument gives an empty callback here, so the button is still built and its tap
    // does nothing.
    const UiCallback callback = onTap.value<UiCallback>();
    ButtonWidget::Options o;
    o.text = translate(key);
    o.background = fill;
    o.color = lightColor();
    o.radius = 3;
    o.height = 40;
    o.onTap = [callback] {
        if (callback)
            callback();
    };
    auto *b = new ButtonWidget(o);
    b->setObjectName(objectName);
    b->setMinimumWidth(100);
    return b;
}

QWidget *buildOpenItemDialog(const QVariantMap &args)
{
    using namespace sale_open_item_dialog;
    const UiValueCallback onName = args.value(argOnNameChanged).value<UiValueCallback>();
    const UiValueCallback onPrice = args.value(argOnPriceChanged).value<UiValueCallback>();
    auto *body = new SaleOpenItemModalWidget(
        [onPrice](const QString &price) {
            if (onPrice)
                onPrice(price);
        },
        [onName](bool isNameExist, const QString &name) {
            // The opener's handler takes a single value, so both parts go as a list: the flag at
            // index 0 and the name at index 1, as in [true, "Tea"].
            if (onName)
                onName(QVariantList { isNameExist, name });
        },
        args.value(argProductId).toInt());
    ButtonWidget *remove = footerButton(
        QStringLiteral("delete"), QStringLiteral("openItemDelete"), palette::red800(), args.value(argOnDelete));
    // Offered while the name last handed over is a saved one.
    remove->setVisible(false);
    // The signal's flag goes straight into setVisible. The explicit hide before it is needed too:
    // without it Qt would show the button along with its parent, before a name had been handed
    // over.
    QObject::connect(body, &SaleOpenItemModalWidget::nameHandedOver, remove, &QWidget::setVisible);
    auto *footer = new ActionFooterWidget(QList<QWidget *> { remove,
                                              footerButton(QStringLiteral("cancel"), QStringLiteral("footerCancel"),
                                                  errorColor(), args.value(argOnCancel)),
                                              footerButton(QStringLiteral("accept"), QStringLiteral("footerAccept"),
                                                  successColor(), args.value(argOnAccept)) },
        {}, {}, Qt::AlignRight);
    return new SaleModalFrameWidget(args.value(argTitle).toString(), body, 900, SaleModalHeightRule {}, footer);
}

} // namespace

void registerOpenItemScreens(WidgetUi &ui)
{
    ui.registerDialog(sale_open_item_dialog::name, buildOpenItemDialog);
    ui.registerRoute(sale_open_item_screen::route, SaleOpenItemScreen::fromArgs);
}
