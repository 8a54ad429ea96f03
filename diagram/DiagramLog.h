#pragma once
// The library's own debug channel ("qv.diagram"); it writes through Qt's message handler, so
// the client's logger receives the lines without the library knowing it.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDiagram)
