#pragma once

class QVBoxLayout;
class QWidget;

// Lays out the body of a small choice dialog: a 2-unit margin, thin grey lines above and below, and
// between them a vertically scrolling column. Returns the column the choices go into.
QVBoxLayout *buildChoiceModalBody(QWidget *body);
