#pragma once

// Table-driven checks of record readers and writers from a JSON fixture file.
//
// A fixture file is a list of entries, one per record:
//   "record"    the record's class name, as registered in the test's Codecs
//   "full"      every key set (none null), as the server sends it
//   "full_out"  the writer's output for "full" (default: "full" itself)
//   "empty"     the required keys only (default: {})
//   "empty_out" the writer's output for "empty"
//   "cases"     optional extra rows [{"name", "in", "out"}]
//   "bad"       optional extra inputs that must fail [{"name", "in"}]
//
// From each entry the rows below are derived, so every key of every record is exercised:
//   round trips: full, full with keys reversed, full with an unknown key, the written form read again,
//                empty, every optional key null, each double key given an integer;
//   failures:    a non-object, each key given values of the wrong JSON kind (an integer key given 2.0),
//                each required key missing or null.

#include "core/models/json_codec.h"

#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace record_fixture {

using RoundTrip = std::function<Json(const Json &)>;
using Codecs = std::map<QString, RoundTrip>;

template <class T> std::pair<const QString, RoundTrip> codec(const char *name)
{
    return { QString::fromLatin1(name), [](const Json &j) { return T::fromJson(j).toJson(); } };
}

inline Json load(const char *fileName)
{
    QFile f(QStringLiteral(ORLIX_REFERENCE_FIXTURES "/") + QString::fromLatin1(fileName));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot open fixture %s", qPrintable(f.fileName()));
    return json::parse(f.readAll());
}

inline QString text(const Json &j)
{
    return json::dump(j);
}

inline Json reversedKeys(const Json &obj)
{
    Json out = Json::object();
    std::vector<std::pair<std::string, Json>> items;
    for (const auto &[k, v] : obj.items())
        items.emplace_back(k, v);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        out[it->first] = it->second;
    return out;
}

inline QByteArray rowName(const Json &entry, const std::string &what)
{
    return QByteArray::fromStdString(entry.at("record").get<std::string>() + " / " + what);
}

inline void addRoundTripColumns()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
}

inline void addRoundTripRows(const Json &fixture)
{
    for (const Json &e : fixture) {
        const QString record = json::str(e.at("record").get<std::string>());
        const Json &full = e.at("full");
        const Json fullOut = e.contains("full_out") ? e.at("full_out") : full;
        const Json empty = e.contains("empty") ? e.at("empty") : Json::object();
        const Json &emptyOut = e.at("empty_out");
        auto row = [&](const std::string &what, const Json &in, const Json &out) {
            QTest::newRow(rowName(e, what).constData()) << record << text(in) << text(out);
        };

        row("full", full, fullOut);
        row("full, keys reversed", reversedKeys(full), fullOut);
        Json extra = full;
        extra["unknown_key"] = "ignored";
        row("full, unknown key ignored", extra, fullOut);
        row("written form reads back unchanged", fullOut, fullOut);
        row("every optional key absent", empty, emptyOut);

        Json nulls = Json::object();
        for (const auto &[k, v] : full.items())
            nulls[k] = empty.contains(k) ? empty.at(k) : Json(nullptr);
        row("every optional key null", nulls, emptyOut);

        for (const auto &[k, v] : fullOut.items()) {
            if (!v.is_number_float())
                continue;
            Json in = full, out = fullOut;
            in[k] = 7;
            out[k] = 7.0;
            row(k + " given an integer reads as a double", in, out);
        }
        if (e.contains("cases")) {
            for (const Json &c : e.at("cases"))
                row(c.at("name").get<std::string>(), c.at("in"), c.at("out"));
        }
    }
}

inline void addMalformedColumns()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("input");
}

inline void addMalformedRows(const Json &fixture)
{
    for (const Json &e : fixture) {
        const QString record = json::str(e.at("record").get<std::string>());
        const Json &full = e.at("full");
        const Json fullOut = e.contains("full_out") ? e.at("full_out") : full;
        const Json empty = e.contains("empty") ? e.at("empty") : Json::object();
        auto row = [&](const std::string &what, const Json &in) {
            QTest::newRow(rowName(e, what).constData()) << record << text(in);
        };

        row("a list instead of an object", Json::array());
        row("a text instead of an object", "x");
        row("null instead of an object", Json(nullptr));

        for (const auto &[k, v] : fullOut.items()) {
            std::vector<std::pair<std::string, Json>> wrong;
            if (v.is_number_integer())
                wrong = { { "2.0", 2.0 }, { "a text", "2" }, { "a boolean", true } };
            else if (v.is_number_float())
                wrong = { { "a text", "2.5" }, { "a boolean", false }, { "a list", Json::array() } };
            else if (v.is_string())
                wrong = { { "a number", 5 }, { "a boolean", true }, { "an object", Json::object() } };
            else if (v.is_boolean())
                wrong = { { "1", 1 }, { "a text", "true" } };
            else if (v.is_array())
                wrong = { { "an object", Json::object() }, { "a text", "[]" },
                    { "a list of numbers", Json::array({ 1 }) }, { "a list holding null", Json::array({ nullptr }) } };
            else if (v.is_object())
                wrong = { { "a list", Json::array() }, { "a text", "{}" }, { "a number", 1 } };
            for (const auto &[why, value] : wrong) {
                Json in = full;
                in[k] = value;
                row(k + " given " + why, in);
            }
        }
        for (const auto &[k, v] : empty.items()) {
            Json missing = full;
            missing.erase(k);
            row("required " + k + " missing", missing);
            Json null = full;
            null[k] = nullptr;
            row("required " + k + " null", null);
        }
        if (e.contains("bad")) {
            for (const Json &b : e.at("bad"))
                row(b.at("name").get<std::string>(), b.at("in"));
        }
    }
}

inline void checkRoundTrip(const Codecs &codecs)
{
    QFETCH(QString, record);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const auto it = codecs.find(record);
    QVERIFY2(it != codecs.end(), qPrintable(QStringLiteral("no codec for ") + record));
    Json written;
    try {
        written = it->second(json::parse(input));
    } catch (const JsonError &e) {
        QFAIL(e.what());
    }
    QCOMPARE(json::dump(written), expected);
    if (QByteArray(QTest::currentDataTag()).endsWith("/ full")) {
        // A full fixture must set every key, or a reader that ignores a key would go unnoticed.
        const Json in = json::parse(input);
        for (const auto &[k, v] : in.items())
            QVERIFY2(!v.is_null(), k.c_str());
        QCOMPARE(written.size(), in.size());
    }
}

inline void checkMalformed(const Codecs &codecs)
{
    QFETCH(QString, record);
    QFETCH(QString, input);
    const auto it = codecs.find(record);
    QVERIFY2(it != codecs.end(), qPrintable(QStringLiteral("no codec for ") + record));
    const Json j = json::parse(input);
    QVERIFY_THROWS_EXCEPTION(JsonError, it->second(j));
}

// Every registered record has a fixture entry and every entry a codec.
inline void checkCoverage(const Json &fixture, const Codecs &codecs)
{
    QStringList inFixture;
    for (const Json &e : fixture)
        inFixture << json::str(e.at("record").get<std::string>());
    QStringList registered;
    for (const auto &[name, fn] : codecs)
        registered << name;
    inFixture.sort();
    QCOMPARE(inFixture, registered);
}

// The checks above as the test functions of one family: a family's test class derives from this, names its
// fixture file and codecs, and adds only its own test functions.
class FixtureTest : public QObject
{
    Q_OBJECT
public:
    FixtureTest(const char *fileName, Codecs codecs) : m_fixture(load(fileName)), m_codecs(std::move(codecs)) { }

private Q_SLOTS:
    void everyRecordHasAFixture() { checkCoverage(m_fixture, m_codecs); }
    void roundTrip_data()
    {
        addRoundTripColumns();
        addRoundTripRows(m_fixture);
    }
    void roundTrip() { checkRoundTrip(m_codecs); }
    void malformed_data()
    {
        addMalformedColumns();
        addMalformedRows(m_fixture);
    }
    void malformed() { checkMalformed(m_codecs); }

private:
    const Json m_fixture;
    const Codecs m_codecs;
};

} // namespace record_fixture
