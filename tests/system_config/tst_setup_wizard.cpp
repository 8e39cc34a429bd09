#include <QTest>
class TstSetupWizard : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(TstSetupWizard)
#include "tst_setup_wizard.moc"
