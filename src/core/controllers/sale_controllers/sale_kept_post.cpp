/*
 * Turns the outcome of posting a bill into one of three ends: saved, refused or unknown. A post
 * whose reply leaves the outcome open goes on to settleSalePost, and a post kept from an earlier
 * press reaches the same call through unsettled::find. Both roads then share endOf, which maps the
 * answer to an end.
 */
#include "core/controllers/sale_controllers/sale_kept_post.h"

#include "core/app/app.h"
#include "core/controllers/sale_controllers/sale_save_reconcile.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"

namespace {

BillPostEnd endOf(const BillAnswer &answer, const QString &failure)
{
    BillPostEnd end;
    // An unread answer does not tell whether the bill exists, so it must not fall through to
    // Refused, the kind that BillPostEnd starts with.
    if (!answer.read) {
        end.kind = BillPostEnd::Kind::Unknown;
    } else if (answer.found) {
        end.kind = BillPostEnd::Kind::Saved;
        end.sale = *answer.found;
    } else {
        end.message = failure;
    }
    return end;
}

} // namespace

QCoro::Task<BillPostEnd> postKeptBill(QString path, unsettled::Post post, QString title)
{
    auto posting = unsettled::postKept(path, post.body, post);
    const POSTResponse reply = co_await posting;
    BillPostEnd end;
    if (reply.isSuccess) {
        try {
            // An unreadable body throws before the assignment, so the id test below sees the
            // untouched default sale.
            end.sale = SaleModel::fromJson(json::parse(reply.content));
        } catch (const JsonError &) {
        }
        // A reply without a real bill id saved nothing the terminal can go on with.
        if (uuid::isEmpty(end.sale.id.value_or(QString())))
            end.message = QStringLiteral("error");
        else
            end.kind = BillPostEnd::Kind::Saved;
        co_return end;
    }
    // Every full stop is removed, not just a last one: "not.found." becomes "notfound".
    const QString failure = QString(reply.message.isEmpty() ? QStringLiteral("error") : reply.message).remove(u'.');
    if (!reply.isOutcomeUnknown()) {
        end.message = failure;
        co_return end;
    }
    auto settling = settleSalePost(std::move(post), std::move(title), QString());
    const BillAnswer answer = co_await settling;
    co_return endOf(answer, failure);
}

QCoro::Task<std::optional<BillPostEnd>> settleKeptBill(QString kind, QString key, QString title)
{
    const std::optional<unsettled::Post> kept = unsettled::find(kind, key);
    if (!kept)
        co_return std::nullopt;
    auto settling = settleSalePost(*kept, std::move(title), QString());
    const BillAnswer answer = co_await settling;
    co_return endOf(answer, QString());
}
