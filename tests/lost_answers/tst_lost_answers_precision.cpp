// A server keeps its own precision of the times it stores, and none says which: to the millisecond, to 1/300 s or to
// the whole second. At each, a save answered with the stored record is taken as saved, and one whose answer is lost is
// found by the check, never posted a second time (lost_answer_table.h).

#include "lost_answer_table.h"
#include "models/test_registry.h"

using namespace lost_answer_pages;

class TstLostAnswersPrecision : public LostAnswerTable
{
    Q_OBJECT
private Q_SLOTS:
    void aSaveIsFoundAtTheServersPrecision_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("loss");
        QTest::addColumn<BackOffice::TimePrecision>("precision");
        QTest::addColumn<QString>("meanwhile");
        const struct
        {
            const char *name;
            BackOffice::TimePrecision precision;
        } precisions[] = {
            { "milliseconds", BackOffice::TimePrecision::Milliseconds },
            { "1/300 s", BackOffice::TimePrecision::SqlDatetime },
            { "whole seconds", BackOffice::TimePrecision::WholeSeconds },
        };
        for (const auto &p : precisions) {
            for (const char *kind :
                { "working day", "cashier shift", "counted cash", "cash in", "cash out", "cash deposit", "expense",
                    "customer by code", "numbered customer", "note", "open item name", "top-up", "refund" }) {
                QTest::addRow("%s, %s, answered", p.name, kind)
                    << QString::fromLatin1(kind) << QStringLiteral("answered") << p.precision << QString();
                QTest::addRow("%s, %s, committed, answer lost", p.name, kind)
                    << QString::fromLatin1(kind) << QStringLiteral("late") << p.precision << QString();
            }
            // Changed on another station before the check: the record the server holds is found by the millisecond
            // it was made at where the server keeps it; where it does not, whether it is this post's cannot be told.
            if (p.precision == BackOffice::TimePrecision::SqlDatetime)
                continue; // in the table of every kind
            QTest::addRow("%s, cash in, committed, answer lost, its amount changed elsewhere", p.name)
                << QStringLiteral("cash in") << QStringLiteral("late") << p.precision << QStringLiteral("amount");
            QTest::addRow("%s, expense, committed, answer lost, its amount changed elsewhere", p.name)
                << QStringLiteral("expense") << QStringLiteral("late") << p.precision << QStringLiteral("amount");
            QTest::addRow("%s, numbered customer, committed, answer lost, its name changed elsewhere", p.name)
                << QStringLiteral("numbered customer") << QStringLiteral("late") << p.precision
                << QStringLiteral("note");
        }
    }
    void aSaveIsFoundAtTheServersPrecision()
    {
        QFETCH(QString, kind);
        QFETCH(QString, loss);
        QFETCH(BackOffice::TimePrecision, precision);
        QFETCH(QString, meanwhile);
        neverDoubles(kind, loss, meanwhile, precision);
    }
};

ORLIX_REGISTER_GUI_TEST(TstLostAnswersPrecision)
#include "tst_lost_answers_precision.moc"
