#pragma once

#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;

// One chosen text of the note picker, as stored, with a close glyph that takes it out.
class NoteChipWidget : public QWidget
{
    Q_OBJECT
public:
    NoteChipWidget(const QString &text, std::function<void()> onRemove, QWidget *parent = nullptr);

    QString text() const;
    QAbstractButton *removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLabel *m_text = nullptr;
    QAbstractButton *m_remove = nullptr;
};
