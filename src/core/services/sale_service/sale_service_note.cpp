/*
 * Reads the notes of one category from the local server, narrowed to a product if asked; a failed
 * read gives an empty list, just as a category without notes does.
 */
#include "core/services/sale_service/sale_service.h"

#include "core/app/app.h"
#include "core/services/api_service/api.h"

QCoro::Task<std::vector<NoteModel>> SaleService::onGetNote(int categoryNoteId, int productId)
{
    QString query = QStringLiteral("Note?$select=id,note,category_note_id,product_id,is_predefine_note&$filter=")
        + QStringLiteral("category_note_id eq ") + QString::number(categoryNoteId) + QStringLiteral(" ");
    // The default 0, like any id below 1, leaves the product out of the filter.
    if (productId >= 1)
        query += QStringLiteral(" and product_id eq ") + QString::number(productId);
    const ODATAGETResponse r = co_await API::ODATA_GET(App::localApi, query);
    if (!r.isSuccess || !r.value)
        co_return {};
    try {
        co_return json::toList<NoteModel>(*r.value, "Note");
    } catch (const JsonError &) {
        co_return {}; // an unreadable list counts as a failed read
    }
}
