#pragma once

#include "core/models/note_models/note_model.h"
#include "ui/widgets/tap_surface.h"

#include <functional>

class TextWidget;

// The card of one predefined note in the note pickers, framed in the primary colour while the note is
// marked selected. A tap hands the note to the handler.
class NoteBoxItemWidget : public TapSurface
{
    Q_OBJECT
public:
    NoteBoxItemWidget(const NoteModel &note, std::function<void(const NoteModel &)> onTap, QWidget *parent = nullptr);

    QString text() const;
    const NoteModel &note() const { return m_note; }
    QColor frameColor() const;

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    NoteModel m_note;
    TextWidget *m_text = nullptr;
};
