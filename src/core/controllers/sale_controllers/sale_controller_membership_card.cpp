// The sale side that the membership-card dialog works on, installed while the sale controller lives.

#include "core/controllers/sale_controllers/sale_controller.h"

namespace {

// Gives the membership-card dialog a guarded view of the sale controller. Each call checks a
// QPointer first, so once the controller is gone the reads give false or an empty bill and the
// writes do nothing. The controller owns this object and installs its raw pointer, so an install
// needs its matching uninstall.
class SaleMembershipCardSide : public IMembershipCardSale
{
public:
    explicit SaleMembershipCardSide(SaleController *sale) : m_sale(sale) { }

    bool isScanEnabled() const override { return m_sale && m_sale->isScanEnabled(); }
    void setScanEnabled(bool on) override
    {
        if (m_sale)
            m_sale->isScanEnabled = on;
    }
    bool onDiscountConfirm(const SaleDiscountSelectedModel &discount, const std::optional<QString> &note) override
    {
        return m_sale && m_sale->onDiscountConfirm(discount, note, true);
    }
    SaleModel &sale() override { return m_sale ? m_sale->sale.raw() : m_none; }
    void refreshSale() override
    {
        if (!m_sale)
            return;
        m_sale->sale.refresh();
        m_sale->sendSaleToDisplay();
    }

private:
    QPointer<SaleController> m_sale;
    SaleModel m_none;
};

} // namespace

void SaleController::installMembershipCardSale()
{
    m_membershipCardSale = std::make_unique<SaleMembershipCardSide>(this);
    membership_card_sale::install(m_membershipCardSale.get());
}

void SaleController::uninstallMembershipCardSale()
{
    // Another side may have been installed since; only this controller's own pointer is cleared,
    // and before the reset below frees the object.
    if (membership_card_sale::get() == m_membershipCardSale.get())
        membership_card_sale::install(nullptr);
    m_membershipCardSale.reset();
}
