#pragma once

// A bill post of the table plan's roads (print all, pay all, check-in) whose outcome may not be known: posted,
// kept as unsettled when its answer is lost and read back at once; the next press settles a kept one before
// anything of that bill or table is posted again.

#include "core/app/unsettled_posts.h"
#include "core/models/sale_models/sale_model.h"

#include <QCoroTask>
#include <QString>
#include <optional>

struct BillPostEnd
{
    enum class Kind { Saved, Refused, Unknown };
    Kind kind = Kind::Refused;
    SaleModel sale; // saved: the bill as the server holds it
    QString message; // refused: the message key of the failure

    bool isSaved() const { return kind == Kind::Saved; }
};

// Posts `post.body` to `path`. A reply of success that names no bill is a refusal; an outcome not known is kept
// under the post's kind and key and read back at once (found: saved; not there: refused with the post's failure;
// not read: unknown, kept for the next press).
QCoro::Task<BillPostEnd> postKeptBill(QString path, unsettled::Post post, QString title);

// Settles the post kept under `kind` and `key`, saying so under `title`; nothing when none is kept. Not there
// ends as a refusal with an empty message: the same post may go again.
QCoro::Task<std::optional<BillPostEnd>> settleKeptBill(QString kind, QString key, QString title);
