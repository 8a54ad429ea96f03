#pragma once
#include "diagram/qquorcore_export.h"

// Version of the task diagram library, so the client can check what it loaded.
QQUORCORE_EXPORT const char* qquorcoreVersion();
