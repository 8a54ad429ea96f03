#pragma once
#include <QStringList>

// Applies the scheme switches ("http", "https"; exact, case-sensitive, the last one wins) and
// returns the resulting https flag. Other arguments are left alone.
bool schemeFromArguments(int argc, char** argv, bool initial = true);
