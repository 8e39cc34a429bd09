#pragma once

#include <QStringList>
#include <QWidget>

class TextWidget;

// The top of the pages that open a working day or a cashier shift: the business branch name in large
// letters, then where (outlet, station, ...) on the left and when and by whom on the right.
class PeriodHeaderWidget : public QWidget
{
    Q_OBJECT
public:
    PeriodHeaderWidget(
        const QString &branchName, const QStringList &where, const QStringList &when, QWidget *parent = nullptr);

    QString branchName() const;
    QStringList lines() const; // where, then when

private:
    TextWidget *m_branch = nullptr;
    QList<TextWidget *> m_lines;
};

// "key : value" as these pages write a labelled value.
QString periodLine(const QString &labelKey, const QString &value);
