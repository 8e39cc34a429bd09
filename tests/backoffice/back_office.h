#pragma once

// The test back office: a real HTTP server on loopback that answers the terminal's calls under
// "/api/" from fixture data of a small restaurant, records every request for tests to assert,
// and can be told to fail a path in the ways a real server fails (status, delay, dropped
// connection, malformed JSON).
//
//   BackOffice bo;                       // loads the fixtures
//   const quint16 port = bo.listen();    // 127.0.0.1, ephemeral port
//   api.setBase(bo.baseUrl());           // "http://127.0.0.1:<port>/api/"
//   ...
//   auto r = bo.lastRequest("Sale/Save");
//   QCOMPARE(r->query, "is_edit=false");
//
// Route names ignore letter case as the real server does; lastRequest() compares exactly, since
// tests assert what the terminal sent.

#include "entity_store.h"

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace sale_summaries {
struct Config;
}

class BackOffice : public QObject
{
    Q_OBJECT

public:
    using Json = nlohmann::ordered_json;

    enum class Method { Any, Get, Post, Put, Delete, Other };

    struct Request
    {
        Method method = Method::Other;
        QString methodName; // "GET", "POST", ...
        QString path; // decoded, relative to "/api/": "Sale/Save"
        QByteArray rawPath; // as sent, without "/api/"
        QString query; // decoded text after "?": "is_edit=false"
        QByteArray rawQuery; // as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // path, "?" and query when there is one: the text the terminal's client joined to its base.
        QString target() const;
        // The value of a header; names ignore case. Empty when absent.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
        // The decoded value of a query item; names ignore case.
        QString queryItem(const QString &name) const;
        // The body read as JSON; a discarded value when it is not JSON.
        Json json() const;
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        // Announces the whole body, sends half of it and closes the connection.
        bool cut = false;

        static Reply json(const Json &value, int status = 200);
        static Reply text(const QByteArray &text, int status = 200);
        // {"message": text}, the failure body the terminal reads its message from.
        static Reply message(const QString &text, int status);
    };

    struct Fault
    {
        enum class Kind {
            Status,
            Delay,
            Drop,
            KeepThenDrop,
            MalformedJson,
            CutBody,
            LateCommit,
            KeepThenStatus,
            SlowCommit
        };
        Kind kind = Kind::Status;
        int status = 500;
        QByteArray body;
        int delayMs = 0;

        // Answer this status and body instead.
        static Fault withStatus(int status, const QByteArray &body = {});
        // Answer normally, but only after this long (longer than the client's time-out).
        static Fault delay(int ms);
        // A slow server: do the request only after `commitMs`, and answer it at `answerMs` (both from its arrival).
        static Fault commitThenAnswer(int commitMs, int answerMs);
        // Close the connection without answering, and without doing the request.
        static Fault drop();
        // Do the request, then close the connection without answering: the server kept what the
        // client never hears of.
        static Fault keepThenDrop();
        // Answer this status with a body that is not valid JSON.
        static Fault malformedJson(int status = 200);
        // Do the request and answer it, but the connection closes halfway through the body.
        static Fault cutBody();
        // Close the connection without answering; the request is done only once the next read has been
        // answered (a server that commits a moment after the client first asks).
        static Fault lateCommit();
        // Do the request, then answer this status and body instead of its own answer (a proxy's page, a body
        // cut short on a closed connection, a server fault after the commit).
        static Fault keepThenStatus(int status, const QByteArray &body);
        // The same with a 200 and a page that is not the record.
        static Fault keepNotTheRecord();

    private:
        static Fault ofKind(Kind kind);
    };

    using Handler = std::function<Reply(const Request &)>;
    using Procedure = std::function<Reply(const QString &parameter)>;

    explicit BackOffice(QObject *parent = nullptr);
    ~BackOffice() override;

    // Binds and returns the port (0 on failure). Port 0 picks a free one.
    quint16 listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return m_port; }
    // The server goes away once it has answered this many more requests (0: at once): from now on each answer closes
    // its connection, so the client holds none open, and then it stops listening, so the client's next connection is
    // refused (its request never leaves). A test that knows what precedes a post makes that post find nobody there.
    void goAwayAfter(int answers);
    // Listens again on the same address and port after it went away; false when it could not bind.
    bool listenAgain();
    bool isAway() const { return m_away; }
    // "http://127.0.0.1:<port>/api/"
    QString baseUrl() const;

    // --- recording ---
    QList<Request> requests() const { return m_requests; }
    // Requests whose path (or, when the argument holds "?", path and query) equals the argument.
    QList<Request> requestsTo(const QString &pathOrTarget) const;
    std::optional<Request> lastRequest(const QString &pathOrTarget) const;
    // Forgets the recorded requests.
    void clear();

    // --- faults --- (path "*" matches every path; a path with "?" must match the query too)
    void failNext(const QString &path, const Fault &fault, Method method = Method::Any, int times = 1);
    void setFault(const QString &path, const Fault &fault, Method method = Method::Any);
    void clearFault(const QString &path);
    void clearFaults();

    // --- routes and procedures ---
    // Answers a path with a handler of the test's own, before the built-in routes.
    void route(const QString &path, Handler handler, Method method = Method::Any);
    void setProcedure(const QString &name, Procedure procedure);
    // A procedure that always answers this JSON (a JSON string answers as plain text).
    void setProcedure(const QString &name, const Json &reply);
    void removeProcedure(const QString &name);

    // --- data ---
    EntityStore &store() { return m_store; }
    const EntityStore &store() const { return m_store; }
    Json &collection(const QString &entity) { return m_store.rows(entity); }
    // Reloads the built-in fixtures (and the demo overlay), dropping every change. The demo's working day is seeded
    // on the day of `demoStart` (now when not given), its moments before it (demo_day.h).
    void loadFixtures(bool demo = false, const QDateTime &demoStart = QDateTime());
    // Adds the open bills of fixtures/open_bills (see fixture_ids.h) to the bills; the built-in
    // fixtures hold none, so tests that count bills are not disturbed.
    void loadOpenBills();
    // Adds the sales of fixtures/park_items (see fixture_ids.h): paid, voided and open bills with parked
    // lines, valid, expired, deleted and redeemed, and the bills that redeemed them.
    void loadParkedSales();
    // Adds the membership cards and coupon vouchers of fixtures/sale_cards (cards "1001" Gold, "1002"
    // expired, "1003" expiring 2024-06-01 at midnight, "1004" without expiry, "1005" an amount; vouchers
    // "CPV1001" to "CPV1006" and "A/B?1") and `pagingCards` cards named "Paging Card" ("PG001", ...).
    void loadCardsAndVouchers(int pagingCards = 25);
    // The decoded data of a configuration row; null when the row is missing.
    Json configData(const QString &configType) const;
    // Replaces the data of a configuration row (a JSON string is stored as given, anything else
    // as its JSON text), adding the row when missing.
    void setConfigData(const QString &configType, const Json &data);
    void removeConfigRow(const QString &configType);
    std::optional<QString> setting(int id) const;
    void setSetting(int id, const QString &value);
    void removeSetting(int id);
    QStringList features() const;
    void setFeature(const QString &code, bool on);
    // Adds n generated products with portions, some with modifiers, placed on the sub-menus: once each, or
    // `placements` times in all (a product then sits on several menus). Gives the number of products now on sale.
    int generateProducts(int n, int placements = 0);
    // Load benchmarks: each GET target is answered once from the data and then with the same bytes, so the
    // figures measure the client rather than this server.
    void setRepliesFrozen(bool frozen);
    // Keeps what is saved at a real server's precision: times as setTimePrecision says (to 1/300 s, as an SQL
    // datetime rounds them, unless told otherwise) and money to the cent.
    void setKeepsOwnPrecision(bool on) { m_keepsOwnPrecision = on; }
    // The precision at which a server keeping its own keeps times: no server says which it keeps.
    enum class TimePrecision { Milliseconds, SqlDatetime, WholeSeconds };
    void setTimePrecision(TimePrecision precision) { m_timePrecision = precision; }
    TimePrecision timePrecision() const { return m_timePrecision; }
    // Stores every text of a saved record without the blanks around it, as a real server may.
    void setTrimsText(bool on) { m_trimsText = on; }
    // Answers 400 to a read whose $filter compares with a date-time literal, as a server does that wants a zone on
    // one (and none reads it in the station's zone for sure); a bare day it reads as every server does.
    void setRefusesDateTimeLiterals(bool on) { m_refusesDateTimeLiterals = on; }
    // Gives a list read at most `n` rows, whatever its $top asks, as a server with a page size of its own does; the
    // rest is read with $skip. 0: as many as asked.
    void setMostRowsARead(int n) { m_mostRowsARead = n; }
    // Adds n generated customers ("Guest 0001", code "GEN-0001", ...), each in the customer group of
    // that id, or spread over the configured groups when the id is 0. Gives the number of customers held.
    int generateCustomers(int n, int groupId = 0);
    // Adds closed and deleted sales of the fixture station's cash drawer, perDay on each of `days` working
    // days up to lastWorkingDate (yyyy-MM-dd): every fifth deleted, the others closed, over both table
    // groups, the three sale types, two shifts and two customers, numbered on from the sales held. Gives the
    // number of sales added.
    int generateReceipts(int days, int perDay, const QString &lastWorkingDate = QStringLiteral("2024-06-01"));
    // Adds a bill of the fixture's open day and shift, closed and paid with these payments: each an object with at
    // least "payment_type_id" and "payment_amount" (and "change_amount", "currency_id", "exchange_rate" when they
    // are not those of the payment type's currency with no change); the rest as the fixture's closed bill has it.
    // Gives the bill's id.
    QString addPaidBill(const Json &payments);
    // A payment of the bill with this id as the fixture's closed bill holds one: the fields of the payment type named
    // by "payment_type_id" and of its currency (or the "currency_id" given), then those given; k numbers its id.
    Json paymentOf(const Json &given, const std::string &saleId, int k) const;
    // Adds an expense of the fixture's open day and shift paid in cash, in dollars, out of the drawer. Gives its id.
    QString addCashExpense(double amount);
    // The file names of the pictures posted to "upload", in order (empty after clear()).
    QStringList uploadedFileNames() const { return m_uploads; }
    // The station setting the terminal stores for a station of this back office.
    Json machineSetting(const QString &stationId) const;

Q_SIGNALS:
    void requestReceived(const BackOffice::Request &request);

private:
    class Server;
    struct FaultRule
    {
        QString path;
        Method method = Method::Any;
        Fault fault;
        int remaining = -1; // -1: until cleared
    };
    struct Route
    {
        QString path;
        Method method = Method::Any;
        Handler handler;
    };

    void seedDemoDay(const QDateTime &start);
    void handle(const Request &request, std::function<void(const Reply &)> respond, std::function<void()> drop);
    std::optional<Fault> takeFault(const Request &request);
    Reply answer(const Request &request);
    Reply builtIn(const Request &request);
    Reply entityRead(const Request &request, const QString &path);
    Reply entityWrite(const Request &request, const QString &path);
    Reply getData(const Request &request);
    // The summary procedures, counted from the records held.
    void setSummaryProcedures();
    // What the summaries read of the configuration held (currencies, payment types, tax names).
    sale_summaries::Config summaryConfig() const;
    Reply checkWorkingDay(const Request &request);
    // Un-prints a bill and stamps it as a save does.
    void cancelPrint(Json &sale);
    Reply cancelPrintBill(const QString &id);
    Reply cancelPrintByTable(const QString &parameter);
    static bool pathMatches(const QString &rulePath, const Request &request);
    QString nextSaleStamp();
    Json atOwnPrecision(Json record) const;
    void commitLatePosts();

    std::unique_ptr<Server> m_server;
    quint16 m_port = 0;
    QHostAddress m_address;
    QList<Request> m_requests;
    QList<FaultRule> m_faults;
    QList<Route> m_routes;
    std::map<QString, Procedure> m_procedures;
    EntityStore m_store;
    bool m_repliesFrozen = false;
    // Answers left before the server goes away (-1: it stays), and whether it has gone.
    int m_answersBeforeAway = -1;
    bool m_away = false;
    void answered();
    void goAway();
    bool m_keepsOwnPrecision = false;
    TimePrecision m_timePrecision = TimePrecision::SqlDatetime;
    bool m_trimsText = false;
    bool m_refusesDateTimeLiterals = false;
    int m_mostRowsARead = 0;
    QList<Request> m_lateCommits;
    QDateTime m_lastSaleStamp;
    std::map<QByteArray, Reply> m_frozenReplies;
    QByteArray m_printImage;
    QByteArray m_photo;
    QStringList m_uploads;

    friend class Server;
};
