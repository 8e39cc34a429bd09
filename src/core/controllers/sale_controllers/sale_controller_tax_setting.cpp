// Switching the bill's taxes 1 to 3 on or off for this bill, a guarded action. The station's rates
// stay; the bill and its lines carry whether each tax applies.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/languages/language.h"
#include "core/services/history_service/i_history_service.h"

namespace {

const GuardedActionSpec &taxSpec()
{
    return guarded_actions::spec(GuardedAction::TaxSetting);
}

// Every line, deleted ones included, takes the bill's flags and the amounts they give; a tax that is
// off is 0 on the bill as well.
void applyTaxFlags(SaleModel &bill)
{
    for (SaleProductModel &line : bill.get_sale_products()) {
        line.is_sale_use_tax_1 = bill.is_sale_use_tax_1;
        line.is_sale_use_tax_2 = bill.is_sale_use_tax_2;
        line.is_sale_use_tax_3 = bill.is_sale_use_tax_3;
        // The getters give taxable amount x rate for a tax that applies, else 0, and store it.
        line.get_tax_1_amount();
        line.get_tax_2_amount();
        line.get_tax_3_amount();
    }
    bill.tax_1_amount = bill.is_sale_use_tax_1 == true ? bill.get_tax_1_amount() : 0.0;
    bill.tax_2_amount = bill.is_sale_use_tax_2 == true ? bill.get_tax_2_amount() : 0.0;
    bill.tax_3_amount = bill.is_sale_use_tax_3 == true ? bill.get_tax_3_amount() : 0.0;
}

QCoro::Task<void> closeAfterSnackbar()
{
    auto closing = App::onCloseSnackBar();
    co_await closing;
    App::onCloseDialog();
}

} // namespace

void SaleController::onSaleChangeTaxSettingPressed()
{
    guardedActingUser(taxSpec());
    QPointer<SaleController> self(this);
    guardedGate(taxSpec(), [self](bool) {
        if (self)
            self->_onSaleChangeTaxSettingConfirm();
    });
}

void SaleController::_onSaleChangeTaxSettingConfirm()
{
    if (!ui_port::isInstalled())
        return;
    m_taxSettingEdited.reset();
    QPointer<SaleController> self(this);
    QVariantMap args;
    args.insert(sale_tax_setting_dialog::argTitle, translate(QStringLiteral("tax_setting")));
    args.insert(sale_tax_setting_dialog::argSale, json::dump(sale().toJson()));
    args.insert(sale_tax_setting_dialog::argOnChanged, QVariant::fromValue(UiValueCallback([self](const QVariant &v) {
        if (!self)
            return;
        try {
            self->m_taxSettingEdited = SaleModel::fromJson(json::parse(v.toString()));
        } catch (const JsonError &) {
            // A report that cannot be read leaves the last good one.
        }
    })));
    args.insert(sale_tax_setting_dialog::argOnAccept, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->_onSaleChangeTaxNote(self->m_taxSettingEdited);
    })));
    args.insert(sale_tax_setting_dialog::argOnCancel, QVariant::fromValue(UiCallback([] { closeAfterSnackbar(); })));
    ui_port::get().showDialog(sale_tax_setting_dialog::name, args);
}

void SaleController::_onSaleChangeTaxNote(std::optional<SaleModel> edited)
{
    QPointer<SaleController> self(this);
    guardedReason(taxSpec(), [self, edited](std::optional<QString> reason) {
        if (self)
            self->_onSaleTaxValueChanged(edited, reason);
    });
}

QCoro::Task<void> SaleController::_onSaleTaxValueChanged(std::optional<SaleModel> edited, std::optional<QString> reason)
{
    QPointer<SaleController> self(this);
    const bool isChanged = edited.has_value();
    if (isChanged) {
        applyTaxFlags(*edited);
        // The selection pointed into the bill that is replaced, so it goes.
        replaceSale(std::move(*edited));
        redrawGuardedChange();
    }
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    if (reason)
        closeGuardedReasonPicker();
    App::onCloseDialog();
    if (isChanged)
        historyService.taxSettingSaveHistory(reason.value_or(QString()), sale.raw());
    App::alert(translate(QStringLiteral("tax_setting")), translate(QStringLiteral("sale_was_changed_tax_setting")));
}
