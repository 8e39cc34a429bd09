#pragma once

#include <QString>

// Names of the expense pages and the filter sheet. None takes arguments: each view reads the one
// ExpenseController.
namespace expense_routes {
// The list (the home entry's route).
inline const QString expenseScreen = QStringLiteral("ExpenseScreen");
// The detail page of the controller's selectedExpense.
inline const QString detailScreen = QStringLiteral("ExpenseDetailScreen");
// The add and edit page of the controller's editingExpense.
inline const QString addScreen = QStringLiteral("ExpenseAddWidget");
// The filter of narrow windows, as a bottom sheet.
inline const QString bottomSheet = QStringLiteral("ExpenseBottomSheetWidget");
} // namespace expense_routes
