// Stored procedures: what a test sets and what "GetData" answers with them.

#include "back_office.h"

void BackOffice::setProcedure(const QString &name, Procedure procedure)
{
    m_procedures[name.toLower()] = std::move(procedure);
}

void BackOffice::setProcedure(const QString &name, const Json &reply)
{
    setProcedure(name, [reply](const QString &) {
        if (reply.is_string())
            return Reply::text(QByteArray::fromStdString(reply.get<std::string>()));
        return Reply::json(reply);
    });
}

void BackOffice::removeProcedure(const QString &name)
{
    m_procedures.erase(name.toLower());
}

BackOffice::Reply BackOffice::getData(const Request &request)
{
    const Json body = request.json();
    if (!body.is_object() || !body.contains("procedure_name") || !body["procedure_name"].is_string())
        return Reply::message(QStringLiteral("procedure_name is required"), 400);
    const QString name = EntityStore::text(body["procedure_name"]);
    const QString parameter
        = body.contains("procedure_parameter") ? EntityStore::text(body["procedure_parameter"]) : QString();
    auto it = m_procedures.find(name.toLower());
    if (it == m_procedures.end())
        return Reply::message(QStringLiteral("Could not find stored procedure '%1'.").arg(name), 500);
    return it->second(parameter);
}
