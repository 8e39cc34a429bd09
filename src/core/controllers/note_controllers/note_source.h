#pragma once

#include "core/models/note_models/note_model.h"

#include <QCoroTask>
#include <vector>

// Where the note picker reads its notes from.
class INoteSource
{
public:
    virtual ~INoteSource() = default;
    // The notes of a category (of one product when productId is 1 or more); empty when the read fails.
    virtual QCoro::Task<std::vector<NoteModel>> onGetNote(int categoryNoteId, int productId = 0) = 0;
};

class NoteSource : public INoteSource
{
public:
    QCoro::Task<std::vector<NoteModel>> onGetNote(int categoryNoteId, int productId = 0) override;
};
