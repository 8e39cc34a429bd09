#pragma once

#include "ui/widgets/tap_surface.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TextWidget;

// One row of the report lists: a working day or a cashier shift with its number, its open or closed
// pill, who opened and closed it and when, and its date at the end. Wide rows lead with a circle and end
// with a divider; compact rows are denser and may end with a thin red line.
class ReportRowWidget : public TapSurface
{
    Q_OBJECT
public:
    struct Content
    {
        std::optional<QString> circleText; // wide rows only
        QString number; // "# 12" or "#12"
        bool isClosed = false;
        QStringList lines; // under the number
        QStringList endLines; // right-aligned
        bool wide = true;
        bool divider = false; // a grey line under a wide row
        bool redLine = false; // a red line under a compact row
        QMargins margin;
    };

    ReportRowWidget(const Content &content, std::function<void()> onTap, QWidget *parent = nullptr);

    QStringList texts() const;
    bool isWide() const { return m_content.wide; }

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    Content m_content;
};

// The status pill of a day or shift: "closed" on the error colour, else "opened" on the info colour.
QWidget *reportStatusPill(bool isClosed, QWidget *parent);
