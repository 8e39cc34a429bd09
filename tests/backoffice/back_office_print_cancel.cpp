// Cancelling printed bills: one bill by its id, or every open printed bill of a table in a shift.

#include "back_office.h"

#include "procedure_arguments.h"
#include "row_fields.h"

void BackOffice::cancelPrint(Json &sale)
{
    sale["is_print_invoice"] = false;
    sale["status_id"] = 1;
    // A cancelled print changes the bill: it is stamped as on a save.
    sale["last_modified_date"] = nextSaleStamp().toStdString();
}

BackOffice::Reply BackOffice::cancelPrintBill(const QString &id)
{
    for (Json &sale : m_store.rows(QStringLiteral("Sale"))) {
        if (row_fields::same(sale, "id", id)) {
            cancelPrint(sale);
            return Reply::json(true);
        }
    }
    return Reply::message(QStringLiteral("not_found"), 404);
}

// The parameter is the shift's id as a quoted text and the table's number: "'<shift id>',12".
BackOffice::Reply BackOffice::cancelPrintByTable(const QString &parameter)
{
    const QStringList arguments = procedure_arguments::split(parameter);
    bool isNumber = false;
    const int table = arguments.value(1).toInt(&isNumber);
    if (arguments.size() != 2 || arguments[0].isEmpty() || !isNumber)
        return Reply::message(QStringLiteral("bad_request"), 400);
    for (Json &sale : m_store.rows(QStringLiteral("Sale"))) {
        const auto tableId = sale.find("table_id");
        if (tableId == sale.end() || !tableId->is_number_integer() || tableId->get<int>() != table)
            continue;
        if (!row_fields::same(sale, "cashier_shift_id", arguments[0]) || !row_fields::isTrue(sale, "is_print_invoice")
            || row_fields::isTrue(sale, "is_closed") || row_fields::isTrue(sale, "is_deleted"))
            continue;
        cancelPrint(sale);
    }
    return Reply::json(true);
}
