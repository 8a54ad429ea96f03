#pragma once
// Installs the release of the web engine's unused memory before each heap trim. Called once at
// start-up.

void installWebHooks();
