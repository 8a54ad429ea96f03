#pragma once

// The updater's scheme switch: "http" or "https", exact and case-sensitive, the last one wins.
bool updaterSchemeIsHttps(int argc, char** argv);
