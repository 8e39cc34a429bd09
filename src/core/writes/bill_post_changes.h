#pragma once

// What a post of a bill changed, and how the server's copy of that bill stands to it. A post is compared with the
// copy it was made from (the bill this station read just before posting it, or an earlier post of the same bill), so
// that only its own changes count: what another station changed since (another field, another line, a move, a
// payment) is no part of it, and never makes the post look absent.

#include "core/models/sale_models/sale_model.h"

#include <QHash>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

namespace bill_changes {

// A line this station made, known by what it gave the line: its product, the moment it was made and who made it
// (and an id of its own when both copies carry one). A quantity, price or void changed since leaves it the same line.
bool sameOrigin(const SaleProductModel &held, const SaleProductModel &posted);

// The bill this station made, known by what it gave the bill when it made it: its station, its creator, the moment
// it was made and its check-in. Its table, sale type, lines and payments may have changed since.
bool sameBillOrigin(const SaleModel &held, const SaleModel &posted);

// Every field a post may change on a line that stays on the bill is alike, its void apart (bill_fields.h).
bool sameLineFields(const SaleProductModel &held, const SaleProductModel &posted);
// Every field of the bill's own a post may change is alike (bill_fields.h).
bool sameHeader(const SaleModel &held, const SaleModel &posted);

// A bill's lines, found by id and matched one by one: a match looks among the lines of the wanted line's product
// only, so that reading every line of a bill grows with its lines and not with their square.
class Lines
{
public:
    explicit Lines(const std::vector<SaleProductModel> &lines);

    const std::vector<SaleProductModel> &all() const { return m_lines; }
    // The first line of this id, ids compared whatever their case; null for a new line's id or an id not there.
    const SaleProductModel *byId(const std::optional<QString> &id) const;
    // Marks the line at `index` taken: take() never gives it.
    void setTaken(std::size_t index) { m_taken[index] = true; }
    // The indexes of the lines of `line`'s product not yet taken.
    std::vector<std::size_t> untakenOf(const SaleProductModel &line) const;
    // The first line not yet taken that `same` matches, marked taken; null when none does. `same` holds only for
    // lines of one product.
    template <class Same> const SaleProductModel *take(const SaleProductModel &wanted, Same same)
    {
        const auto product = m_byProduct.find(productOf(wanted));
        if (product == m_byProduct.end())
            return nullptr;
        for (const std::size_t i : product->second) {
            if (!m_taken[i] && same(m_lines[i], wanted)) {
                m_taken[i] = true;
                return &m_lines[i];
            }
        }
        return nullptr;
    }

private:
    static qint64 productOf(const SaleProductModel &line);

    const std::vector<SaleProductModel> &m_lines;
    std::vector<bool> m_taken;
    QHash<QString, std::size_t> m_byId;
    std::unordered_map<qint64, std::vector<std::size_t>> m_byProduct;
};

// Whether a payment the server holds is one a post carried.
using SamePayment = std::function<bool(const SalePaymentModel &held, const SalePaymentModel &posted)>;

// How the server's copy stands to the changes of one post, change by change: as posted ("there"), as before the post
// ("absent"), or neither (changed again since: another station's later change of the same thing). Lines the post
// added, lines it moved in from another bill and payments it added are its own: no other station can have made
// them, so they decide before the changes any station could have made alike (a void, a quantity, a header field).
struct Reading
{
    int there = 0;
    int absent = 0;
    int overtaken = 0;
    bool ownThere = false;
    bool ownAbsent = false;

    // The post went through: one of its own changes is there; else none is absent while another change is there;
    // else nothing of it is missing (a post that changed nothing, or whose changes were all changed again since).
    bool wentThrough() const;
    // Nothing the post changed is missing from the server's copy.
    bool holdsAll() const { return absent == 0; }
};

// Reads the changes `posted` made to `before` in `held`, the server's copy now. New lines and payments are matched by
// their origin; a saved line by its id, and the line and the header field by field (bill_fields.h).
Reading read(const SaleModel &held, const SaleModel &posted, const SaleModel &before, const SamePayment &samePayment);

// Whether `held` holds every line `posted` carries (a new one by its origin, a saved one by its id, voided since or
// not) and every payment it adds.
bool holdsLinesAndPayments(const SaleModel &held, const SaleModel &posted, const SamePayment &samePayment);

// What was typed on a bill after a post of it was kept, as the server's copy of it takes it.
struct Carried
{
    // Something typed since was taken onto the server's copy.
    bool changed = false;
    // The fields typed since that another station changed after the post ("guests", "quantity", ...): the server's
    // copy must not be written over, so nothing was taken.
    QStringList changedElsewhere;
};

// Takes onto `held`, the server's copy of a bill as found for the kept post `posted`, what `typed` (the bill as the
// screen holds it now) changed since that post, field by field from the bill's field list: its own fields and those
// of each line the post carried. Only what differs from the post is taken; a field the server's copy no longer holds
// as posted (or a line voided or taken off since) was changed by another station, and then nothing is taken at all.
// Lines new since the post are not part of it (linesNotIn, sale_save_reconcile.h).
Carried carryTypedSince(SaleModel &held, const SaleModel &posted, const SaleModel &typed);

} // namespace bill_changes
