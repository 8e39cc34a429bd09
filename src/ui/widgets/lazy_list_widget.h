#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;

// A drag-scrolling column for long lists held in memory: of its rows only those near the visible part
// are built, in batches, and more are built as the user scrolls toward the end. Built rows stay.
class LazyListWidget : public QWidget
{
    Q_OBJECT
public:
    // Rows built at least at once, and with each later batch.
    static constexpr int kBatch = 20;

    explicit LazyListWidget(QWidget *parent = nullptr);

    // Drops the rows built so far and starts again on `count` rows from the top.
    void setRows(int count, std::function<QWidget *(int index)> build);
    void setSpacing(int spacing);
    void setContentMargins(const QMargins &margins);

    int count() const { return m_count; }
    int builtCount() const { return m_built.size(); }
    // A built row; null when not built (yet).
    QWidget *row(int index) const;
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    void buildNext(int n);

    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    std::function<QWidget *(int)> m_build;
    QList<QPointer<QWidget>> m_built;
    int m_count = 0;
    // Height of the rows built, as their size hints give it.
    int m_builtHeight = 0;
};
