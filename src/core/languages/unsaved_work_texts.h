#pragma once

#include <QString>
#include <QStringList>

// The texts that tell the cashier that what was keyed was not saved: pages left, a bill or a record refused and
// dropped, changes to be made again, or typed values kept on a form unsaved. They are read at the cashier's pace,
// so they stay on screen until closed (App's feedback turns them into a notice).
const QStringList &unsavedWorkKeys();

// Whether the message holds one of those texts in the current language (alone or joined with others).
bool saysUnsavedWork(const QString &message);
