#pragma once
// Schema statements of the chat stores, run inside the base's create or upgrade step.

#include <QSqlDatabase>
#include <QStringList>

namespace SchemaSteps {
// Runs CREATE and DROP statements in order, passing over each one that would fail: a table or
// index that exists when created, one that is missing when dropped. (A failed statement would
// make the base undo the whole step.)
void runSkippingExisting(QSqlDatabase& db, const QStringList& statements);
} // namespace SchemaSteps
