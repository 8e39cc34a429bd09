#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

class QNetworkAccessManager;

// The message key and success flag of a reply status.
struct GETAPIMessage
{
    QString message;
    bool isSuccess = false;

    static GETAPIMessage fromStatus(int statusCode);
};

struct GETResponse
{
    int statusCode = 0;
    bool isSuccess = false;
    QString content;
    QString message;

    explicit GETResponse(int status = 0);
};

// How a post ended. A refusal means the server answered that it would not do it (a 4xx with its word on the
// record). Nothing saved means the server never acted on it: the request never left (a connection refused, no such
// host), or the server turned it away before reading it (401, not signed in; 429, too many requests); the same post
// may go again. An outcome that is not known (a time-out, a connection dropped or reset after the request left, a
// 5xx, an answer without a status) means it may have committed the change, so the caller must read the record back
// before it posts again.
enum class PostOutcome { Done, Refused, NothingSaved, Unknown };

struct POSTResponse
{
    int statusCode = 0;
    bool isSuccess = false;
    QString content;
    QString message;
    PostOutcome outcome = PostOutcome::Refused;
    bool neverSent = false; // the request never left: the server could not be reached

    explicit POSTResponse(int status = 0);
    bool isOutcomeUnknown() const { return outcome == PostOutcome::Unknown; }
    bool isNothingSaved() const { return outcome == PostOutcome::NothingSaved; }
};

struct ODATAGETResponse
{
    int statusCode = 0;
    int count = 0;
    bool isSuccess = false;
    QString content;
    QString message;
    // The decoded "value" of a successful read. Empty when the read failed, and after ODATA_GET_RAW.
    std::shared_ptr<const nlohmann::ordered_json> value;
    // ODATA_GET_RAW only: the reply's bytes, undecoded, with room for a parser's padding after them.
    QByteArray body;

    explicit ODATAGETResponse(int status = 0);
};

// The terminal's only road to the back-office server. Every reply, time-out and socket failure
// becomes an envelope; callers test isSuccess and show `message` through the translation table.
// One network manager serves every call on the caller's thread; the reads of ODATA_GET_RAW go through a
// second one on a reader thread, so that their bytes never pass through the screens' thread. Nothing but
// the decoded password goes into the authorization header, and that header is never logged.
class API
{
public:
    API() = delete;

    // Local status codes.
    static constexpr int kTimeoutStatus = 408;
    static constexpr int kSocketFailureStatus = 600;
    static constexpr int kUploadFailureStatus = 700;

    // The one rule for how a post ended, from its status; `neverSent` when the connection was never made
    // (refused, no such host), so the request cannot have reached the server.
    static PostOutcome outcomeOf(int statusCode, bool neverSent = false);

    static QCoro::Task<GETResponse> GET(QString baseAddress, QString path);
    static QCoro::Task<POSTResponse> POST(
        QString baseAddress, QString path, std::optional<QString> body = std::nullopt);
    static QCoro::Task<ODATAGETResponse> ODATA_GET(QString baseAddress, QString query);
    // The same request, but the reply is handed over as bytes for the caller to decode off the user-interface
    // thread (they are read off it too); success says only that the server answered with a success status.
    static QCoro::Task<ODATAGETResponse> ODATA_GET_RAW(QString baseAddress, QString query);
    // Spare bytes kept after every reply body read, so a fast parser can take it without a copy.
    static constexpr int kBodyPadding = 64;
    // The body of a stored procedure's call: {"procedure_name", "procedure_parameter"}, posted to "GetData".
    static QString procedureBody(const QString &procedureName, const QString &procedureParameter);
    // Posts procedureBody to "GetData" under App::localApi; on failure shows the error itself and gives nothing.
    static QCoro::Task<std::optional<QString>> STORE_PROCEDURE(QString procedureName, QString procedureParameter);
    static QCoro::Task<GETResponse> CHECK_URL(QString address);
    static QCoro::Task<POSTResponse> RESIZEUPLOADIMAGE(QString address, QString filePath, QString fileName);

    // The whole-request deadline (20 s); tests shorten it.
    static std::chrono::milliseconds timeout();
    static void setTimeout(std::chrono::milliseconds t);

    // Encoding of values that go into a path, a query or a literal. Every typed, scanned or
    // server-supplied value passes through exactly one of these.
    static QString encodePathSegment(const QString &value);
    static QString encodeQueryValue(const QString &value);
    static QString odataLiteral(const QString &value); // 'text' with ' doubled
    static QString storedProcedureLiteral(const QString &value); // N'text' with ' doubled
    // Ids that go unquoted into a filter or path must be a UUID or an integer.
    static bool isSafeId(const QString &value);

    // The caller's thread's manager; it (and the reader thread) lives until the application's destructor
    // starts, which aborts what is in flight.
    static QNetworkAccessManager &network();
};
