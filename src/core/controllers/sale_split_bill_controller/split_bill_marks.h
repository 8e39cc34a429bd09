#pragma once

#include "core/models/sale_models/group_sale_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/uuid.h"

#include <QString>
#include <optional>

// What the split's save, the settling of its kept posts and its stop share about a bill.
namespace split_bill {

// The status and note of a bill emptied by a split.
inline constexpr int kDeletedAsSplit = 7;
inline const QString kDeletedAsSplitNote = QStringLiteral("Invoice was deleted as split order.");

inline QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

inline bool isSavedBill(const SaleModel &bill)
{
    return !uuid::isEmpty(text(bill.id));
}

// A saved bill holding a payment: a split never leaves it without lines, since an emptied bill is deleted, and its
// payment would be on no bill.
inline bool holdsPayment(const SaleModel &bill)
{
    if (!isSavedBill(bill) || !bill.sale_payments)
        return false;
    for (const SalePaymentModel &p : *bill.sale_payments) {
        if (p.is_deleted != true)
            return true;
    }
    return false;
}

inline void setDeletedAsSplit(GroupSaleModel &group)
{
    group.isUpdated = true;
    group.sale.is_deleted = true;
    group.sale.status_id = kDeletedAsSplit;
    group.sale.sale_note = kDeletedAsSplitNote;
}

// A posted bill as the server holds it, its lines starting afresh as at the start of a split, so that a
// later save (after another bill failed) sends it only when it changes again, and with its real line ids.
inline SaleModel rebased(SaleModel posted, SaleModel saved)
{
    // A reply that leaves out the lines keeps the posted lines, with the saved id and numbers.
    if (saved.get_sale_products().empty() && !posted.get_sale_products().empty()) {
        posted.id = saved.id;
        posted.sale_number = saved.sale_number;
        posted.document_number = saved.document_number;
        saved = std::move(posted);
    }
    for (SaleProductModel &line : saved.get_sale_products()) {
        line.sale_id = saved.id;
        line.generateId = line.id;
        line.spQuantity = line.quantity;
        line.oldSaleId = line.sale_id;
        line.isRemoved = false;
        line.selectedQuantity = 0;
    }
    return saved;
}

} // namespace split_bill
