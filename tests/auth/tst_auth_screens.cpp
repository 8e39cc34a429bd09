#include <QTest>
class TstAuthScreens : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(TstAuthScreens)
#include "tst_auth_screens.moc"
