// orlix-backoffice: the test back office as a program, for the demo and manual runs.
//
//   orlix-backoffice [--host 127.0.0.1] [--port 1111] [--demo] [--products N] [--placements M] [--frozen]
//                    [--late-answer PATH:MS] [--bills N] [--log-requests]
//
// Prints the base address (port 0 picks a free port; the address tells which) and serves until it is killed.
// With --log-requests it prints one line per request served after it ("GET Sale/Save?is_edit=false"): a
// terminal's table plan reads every second, so by default the console keeps only what a newcomer needs.

#include "back_office.h"
#include "bills_of_today.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QTextStream>
#include <optional>
#include <utility>

// Turns the command line into a configured BackOffice and runs it in the Qt event loop. The
// numbers, the address and the late answer are checked before the BackOffice is built, so a bad
// value ends the program with code 2 before data is loaded or a port opened. Then the data is
// loaded, the reply behaviour set and the port opened, in that order, so the first client already
// meets the finished setup. A failed listen gives code 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orlix-backoffice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Test back office of the Orlix terminal."));
    parser.addHelpOption();
    QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Address to listen on."),
        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Port to listen on."), QStringLiteral("port"), QStringLiteral("1111"));
    QCommandLineOption demoOption(QStringLiteral("demo"), QStringLiteral("Load the demo fixtures."));
    QCommandLineOption productsOption(QStringLiteral("products"), QStringLiteral("Add N generated products."),
        QStringLiteral("N"), QStringLiteral("0"));
    QCommandLineOption placementsOption(QStringLiteral("placements"),
        QStringLiteral("Place the generated products M times in all."), QStringLiteral("M"), QStringLiteral("0"));
    QCommandLineOption frozenOption(
        QStringLiteral("frozen"), QStringLiteral("Answer each GET target once, then with the same bytes."));
    QCommandLineOption lateAnswerOption(QStringLiteral("late-answer"),
        QStringLiteral("Do the first post to PATH at once but answer it MS milliseconds late (a lost answer)."),
        QStringLiteral("PATH:MS"));
    QCommandLineOption billsOption(QStringLiteral("bills"),
        QStringLiteral("Add the open bills of the fixtures and N bills of today, every fifth voided, the others paid."),
        QStringLiteral("N"), QStringLiteral("0"));
    QCommandLineOption logRequestsOption(
        QStringLiteral("log-requests"), QStringLiteral("Print one line per request served."));
    parser.addOptions({ hostOption, portOption, demoOption, productsOption, placementsOption, frozenOption,
        lateAnswerOption, billsOption, logRequestsOption });
    // Handles --help and unknown options itself by ending the process, so the code below sees only
    // options declared above.
    parser.process(app);

    QTextStream err(stderr);
    // QHostAddress parses numeric addresses and looks up no names, so "localhost" comes out null
    // and is refused.
    const QHostAddress host(parser.value(hostOption));
    if (host.isNull()) {
        err << "orlix-backoffice: not an address: " << parser.value(hostOption) << Qt::endl;
        return 2;
    }
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // The upper limit keeps the later quint16 cast exact: 70000 would otherwise wrap to 4464. A
    // negative number already fails in toUInt.
    if (!ok || port > 65535) {
        err << "orlix-backoffice: not a port: " << parser.value(portOption) << Qt::endl;
        return 2;
    }
    // Each conversion sets ok afresh, so it has to be tested before the next one overwrites it.
    const int products = parser.value(productsOption).toInt(&ok);
    if (!ok || products < 0) {
        err << "orlix-backoffice: not a count: " << parser.value(productsOption) << Qt::endl;
        return 2;
    }

    const int placements = parser.value(placementsOption).toInt(&ok);
    if (!ok || placements < 0) {
        err << "orlix-backoffice: not a count: " << parser.value(placementsOption) << Qt::endl;
        return 2;
    }

    std::optional<std::pair<QString, int>> lateAnswer;
    if (parser.isSet(lateAnswerOption)) {
        const QString value = parser.value(lateAnswerOption);
        // The last colon splits the value, so the path may itself contain colons. "Sale/Save:3000"
        // has it at 9, giving the path "Sale/Save" and 3000 ms.
        const int colon = value.lastIndexOf(u':');
        const int ms = colon > 0 ? value.mid(colon + 1).toInt(&ok) : 0;
        // The colon needs its own test: without one no conversion runs and ok still holds the
        // result of the previous option. A colon at 0 would mean an empty path.
        if (colon <= 0 || !ok || ms <= 0) {
            err << "orlix-backoffice: not PATH:MS: " << value << Qt::endl;
            return 2;
        }
        lateAnswer = std::make_pair(value.left(colon), ms);
    }

    const int bills = parser.value(billsOption).toInt(&ok);
    if (!ok || bills < 0) {
        err << "orlix-backoffice: not a count: " << parser.value(billsOption) << Qt::endl;
        return 2;
    }

    BackOffice backOffice;
    if (parser.isSet(demoOption))
        backOffice.loadFixtures(true);
    // The placements spread generated products, so --placements without --products has no effect.
    if (products > 0)
        backOffice.generateProducts(products, placements);
    // The date is taken once at start; a program left running past midnight keeps its bills on the
    // day it started.
    if (bills > 0)
        bills_of_today::add(backOffice, bills, QDate::currentDate());
    backOffice.setRepliesFrozen(parser.isSet(frozenOption));
    // Limited to posts, so a GET to the same path does not use up the delay.
    if (lateAnswer)
        backOffice.failNext(lateAnswer->first, BackOffice::Fault::delay(lateAnswer->second), BackOffice::Method::Post);
    // A result of 0 means listening failed. The cast loses nothing, as the range was checked
    // above.
    if (backOffice.listen(host, quint16(port)) == 0) {
        err << "orlix-backoffice: cannot listen on " << host.toString() << ':' << port << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    // Qt::endl also flushes, so a script reading the output through a pipe gets the address before
    // the event loop takes over.
    out << backOffice.baseUrl() << Qt::endl;
    if (parser.isSet(logRequestsOption)) {
        // The lambda holds out by reference, which works because out lives in main until exec()
        // has returned. Qt::endl makes each request show at once.
        QObject::connect(&backOffice, &BackOffice::requestReceived, &app,
            [&out](const BackOffice::Request &r) { out << r.methodName << ' ' << r.target() << Qt::endl; });
    }
    return app.exec();
}
