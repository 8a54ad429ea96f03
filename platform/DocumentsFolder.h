#pragma once
#include <QString>

// The user's documents folder, without a trailing separator.
QString platformDocumentsFolder();
