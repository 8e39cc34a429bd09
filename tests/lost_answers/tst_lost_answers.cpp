// A save whose answer is lost never doubles a record: the working day, the shift, the counted cash and the drawer's
// movements (lost_answer_table.h).

#include "lost_answer_table.h"
#include "models/test_registry.h"

using namespace lost_answer_pages;

class TstLostAnswers : public LostAnswerTable
{
    Q_OBJECT
private Q_SLOTS:
    void aLostAnswerNeverDoublesTheRecord_data() { lostAnswerRows(isDrawerOrPeriod); }
    void aLostAnswerNeverDoublesTheRecord()
    {
        QFETCH(QString, kind);
        QFETCH(QString, loss);
        QFETCH(QString, meanwhile);
        neverDoubles(kind, loss, meanwhile);
    }

private:
    static bool isDrawerOrPeriod(const QString &kind)
    {
        return kind.startsWith(u"cash") || kind == u"working day" || kind == u"counted cash";
    }
};

ORLIX_REGISTER_GUI_TEST(TstLostAnswers)
#include "tst_lost_answers.moc"
