// A save whose answer is lost never doubles a record: expenses, customers, notes and open items' names, vouchers'
// top-ups and refunds (lost_answer_table.h).

#include "lost_answer_table.h"
#include "models/test_registry.h"

using namespace lost_answer_pages;

class TstLostAnswersRecords : public LostAnswerTable
{
    Q_OBJECT
private Q_SLOTS:
    void aLostAnswerNeverDoublesTheRecord_data()
    {
        lostAnswerRows([](const QString &kind) {
            return !kind.startsWith(u"cash") && kind != u"working day" && kind != u"counted cash";
        });
    }
    void aLostAnswerNeverDoublesTheRecord()
    {
        QFETCH(QString, kind);
        QFETCH(QString, loss);
        QFETCH(QString, meanwhile);
        neverDoubles(kind, loss, meanwhile);
    }
};

ORLIX_REGISTER_GUI_TEST(TstLostAnswersRecords)
#include "tst_lost_answers_records.moc"
