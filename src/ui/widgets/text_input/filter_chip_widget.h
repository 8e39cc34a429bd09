#pragma once

#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;

// One active filter of a list: "label: value" with a close glyph that removes it.
class FilterChipWidget : public QWidget
{
    Q_OBJECT
public:
    FilterChipWidget(
        const QString &label, const QString &value, std::function<void()> onRemove, QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_text; }
    QAbstractButton *removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLabel *m_text = nullptr;
    QAbstractButton *m_remove = nullptr;
};
