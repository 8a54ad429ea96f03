/*
 * Defines the logging category object that the library's debug lines share.
 */
#include "diagram/DiagramLog.h"

Q_LOGGING_CATEGORY(lcDiagram, "qv.diagram")
