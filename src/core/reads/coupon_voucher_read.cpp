/*
 * Reads one voucher from the local API and tells whether its top-ups have moved since an earlier
 * read. wholePath builds a path that expands the top-ups, read awaits the GET and fills the
 * voucher only when a successful reply also parses, and balancesChanged compares the list kept
 * from before with the one read now.
 */
#include "core/reads/coupon_voucher_read.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"

#include <algorithm>

namespace coupon_voucher_read {

QCoro::Task<CouponVoucherRead> read(QString path)
{
    CouponVoucherRead out;
    const GETResponse r = co_await API::GET(App::localApi, path);
    out.message = r.message;
    out.statusCode = r.statusCode;
    if (r.isSuccess) {
        try {
            out.voucher = CouponVoucherModel::fromJson(json::parse(r.content));
        } catch (const JsonError &) {
            // The success status and message copied above no longer hold, so a 200 with an
            // unreadable body is reported as status 0.
            out.voucher.reset();
            out.message = QStringLiteral("error");
            out.statusCode = 0;
        }
    }
    co_return out;
}

QString wholePath(const QString &id)
{
    return QStringLiteral("CouponVoucher?key=") + API::encodeQueryValue(id)
        + QStringLiteral("&$expand=coupon_vouchers");
}

bool balancesChanged(
    const std::vector<CouponVoucherTransactionModel> &before, const std::vector<CouponVoucherTransactionModel> &now)
{
    for (const CouponVoucherTransactionModel &t : before) {
        const CouponVoucherTransactionModel *stored
            = CouponVoucherTransactionModel::byId(now, t.id.value_or(QString()));
        // An unset is_deleted counts as false, because both sides are compared with true first.
        if (!stored
            || !money_precision::sameAmount(
                stored->base_current_balance.value_or(0.0), t.base_current_balance.value_or(0.0))
            || (stored->is_deleted == true) != (t.is_deleted == true))
            return true;
    }
    // A top-up added elsewhere changes the balance too.
    return std::any_of(now.begin(), now.end(), [&before](const CouponVoucherTransactionModel &t) {
        // Rows whose id counts as empty cannot be matched and are passed over.
        return !uuid::isEmpty(t.id.value_or(QString()))
            && !CouponVoucherTransactionModel::byId(before, t.id.value_or(QString()));
    });
}

} // namespace coupon_voucher_read
