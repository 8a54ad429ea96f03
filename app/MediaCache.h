#pragma once
// Where remote pictures and voice files are cached: one file in the user's image (or voice)
// folder named by the lower-case hexadecimal MD5 of the full address, ".", and the address's
// suffix. The suffix comes from a sender, so only 1 to 8 letters and digits are taken; anything
// else gives an empty suffix and the name ends in ".".

#include <QString>

QString cacheFileSuffix(const QString& url);
QString imageCachePath(const QString& url);
QString voiceCachePath(const QString& url);

// "file:///" followed by the absolute path (its leading "/" is the URL's third slash).
QString localFileUrl(const QString& path);
