#pragma once

#include "ui/screens/table_plan_screens/table_plan_frame.h"

#include <QPointer>
#include <QWidget>

// The table plan page that the home screen opens: the floor plan on windows 800 logical pixels wide or
// more, the tile grid below that, switching on resize with the same controller. Leaving the page takes
// the plan's controller out of the registry, unless another plan page already uses it.
class TablePlanScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TablePlanScreen(QWidget *parent = nullptr);
    ~TablePlanScreen() override;

    TablePlanFrame *view() const { return m_view; }
    bool isLarge() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose();

    QPointer<TablePlanFrame> m_view;
    // Plan pages alive: a page popped is deleted later, after the page put in its place took the controller.
    static int s_alive;
};
