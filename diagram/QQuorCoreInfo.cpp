/*
 * Returns a string literal, so callers must not free it.
 */
#include "diagram/QQuorCoreInfo.h"

const char* qquorcoreVersion() { return "1.0.0"; }
