// Open items: the entry where the waiter names and prices an open product's line (the page on tablets
// and phones, the dialog elsewhere), the line made from it, and saving a new name for the product.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_open_item_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"

#include <QVariantList>

namespace {

// The layout classes from tablet (300) up to desktop (1200) take the page.
constexpr double pageMinWidth = 300;
constexpr double dialogMinWidth = 1200;

QString openItemTitle(const ProductModel &p)
{
    const QString code = p.product_code.value_or(QString());
    const QString en = p.product_name_en.value_or(QString());
    const QString kh = p.product_name_kh.value_or(QString());
    QString title = code.isEmpty() ? QString() : code + QStringLiteral("-");
    title += QStringLiteral(" ") + en;
    if (kh != en)
        title += QStringLiteral("(") + kh + QStringLiteral(")");
    return title;
}

// "" reads as 0; any other text that is not a number gives none, and the price is refused.
std::optional<double> priceOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return amount_parsing::parseDecimal(text);
}

} // namespace

void SaleController::onOpenItemPressed(ProductModel product, std::optional<MyResponsiveScreen> screen)
{
    if (!ui_port::isInstalled())
        return;
    // The reference product keeps its name and price: the entry works on a copy.
    const ProductModel copy = ProductModel::fromJson(product.toJson());
    openItemName = QString();
    isOpenItemNameExist = false;
    openItemPrice = QString();

    QPointer<SaleController> self(this);
    const UiValueCallback onNameChanged = [self](const QVariant &value) {
        const QVariantList pair = value.toList();
        if (!self || pair.size() != 2)
            return;
        self->isOpenItemNameExist = pair[0].toBool();
        self->openItemName = pair[1].toString();
    };
    const UiValueCallback onPriceChanged = [self](const QVariant &value) {
        if (self)
            self->openItemPrice = value.toString();
    };
    const UiCallback onAccept = [self, copy] {
        if (self)
            self->_onOpenItemAcceptPressed(copy, self->isOpenItemNameExist, self->openItemName, self->openItemPrice);
    };

    const std::optional<MyResponsiveScreen> asked = screen ? screen : currentScreen();
    const double width = asked ? asked->width : dialogMinWidth;
    isOpenItemPage = width >= pageMinWidth && width < dialogMinWidth;
    if (isOpenItemPage) {
        QVariantMap args;
        args.insert(sale_open_item_screen::argTitle, openItemTitle(copy));
        args.insert(sale_open_item_screen::argProduct, json::dump(copy.toJson()));
        args.insert(sale_open_item_screen::argOnNameChanged, QVariant::fromValue(onNameChanged));
        args.insert(sale_open_item_screen::argOnPriceChanged, QVariant::fromValue(onPriceChanged));
        args.insert(sale_open_item_screen::argOnAccept, QVariant::fromValue(onAccept));
        ui_port::get().navigate(sale_open_item_screen::route, args);
        return;
    }
    const int productId = copy.id.value_or(0);
    QVariantMap args;
    args.insert(sale_open_item_dialog::argTitle, openItemTitle(copy));
    args.insert(sale_open_item_dialog::argProductId, productId);
    args.insert(sale_open_item_dialog::argOnNameChanged, QVariant::fromValue(onNameChanged));
    args.insert(sale_open_item_dialog::argOnPriceChanged, QVariant::fromValue(onPriceChanged));
    args.insert(sale_open_item_dialog::argOnDelete, QVariant::fromValue(UiCallback([productId] {
        if (SaleOpenItemController *entry = Registry::instance().find<SaleOpenItemController>())
            entry->onDeleteNotePressed(productId);
    })));
    args.insert(sale_open_item_dialog::argOnCancel, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->openItemModalClose();
    })));
    args.insert(sale_open_item_dialog::argOnAccept, QVariant::fromValue(onAccept));
    ui_port::get().showDialog(sale_open_item_dialog::name, args);
}

QCoro::Task<void> SaleController::_onOpenItemAcceptPressed(
    ProductModel product, bool isNameExist, QString name, QString price)
{
    // One accept at a time: a second press while the name is being saved would add a second line.
    sale_support::SingleFlight flight(this, &SaleController::isOpenItemAccepting);
    if (!flight.owns())
        co_return;
    QPointer<SaleController> self(this);
    onSaleProductSelectChanged(nullptr);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // Refused before the name is saved: the entry stays open, nothing left behind.
    if (!self || refusesNewLine())
        co_return;
    if (name.isEmpty()) {
        App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("please_enter_open_product_name")));
        co_return;
    }
    // Checked before the name is saved: a refused price leaves nothing behind and the entry open.
    const std::optional<double> openPrice = priceOf(price);
    if (!openPrice) {
        App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("number_is_not_valid")));
        co_return;
    }
    if (!isNameExist) {
        auto saving = SaleOpenItemController::saveName(product.id.value_or(0), name, this);
        const bool saved = co_await saving;
        if (!self || !saved)
            co_return;
    }
    product.product_name_en = name;
    product.product_name_kh = name;
    product.open_price = *openPrice;
    const std::vector<ProductPortionModel> portions
        = product.product_portions.value_or(std::vector<ProductPortionModel> {});
    if (portions.empty()) {
        App::warning(translate(QStringLiteral("warning")),
            translate(QStringLiteral("there_is_problem_with_product_so_cannot_make_order")));
    } else {
        onAddSaleProduct({}, std::nullopt, portions.front(), product);
        quantityInput = QString();
        sale.refresh();
        sendSaleToDisplay();
    }
    auto closingEntry = openItemModalClose();
    co_await closingEntry;
}

QCoro::Task<void> SaleController::openItemModalClose()
{
    QPointer<SaleController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    if (isOpenItemPage) {
        if (ui_port::isInstalled() && ui_port::get().currentRoute() == sale_open_item_screen::route)
            ui_port::get().back();
    } else {
        App::onCloseDialog();
    }
    Registry::instance().remove<SaleOpenItemController>();
}
