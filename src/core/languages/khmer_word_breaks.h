#pragma once

#include <QString>

// Khmer is written without blanks between words, and the text layout would break a line between any two
// letter clusters. This puts a zero-width space at every word boundary inside Khmer text (found with
// the Khmer dictionary of the word break iterator), so a wrapped line breaks between words only.
// Other text comes back unchanged. For what is drawn only: never for what is sent or printed.
QString khmerWordBreaks(const QString &text);
