#pragma once
// The lines the chat manager writes into a conversation for file-transfer reports, and the body
// of an offline-file message. File names, sizes and paths are escaped where they enter markup.

#include <QString>

class FileNoticeText {
public:
    // The line of an online (peer-to-peer) report and its message type (100 success, 101
    // failure, 102 cancel or other); empty for a stat that shows nothing.
    static QString online(int stat, const QString& filePath, const QString& sizeText, int& type);
    // The same for an offline report, stats 1 to 5 (stat 0 is the file message itself).
    static QString offline(int stat, const QString& filePath, const QString& sizeText, int& type);
    // The notices stored without being shown: stats 2 and 3 only.
    static QString onlineHidden(int stat, const QString& filePath, const QString& sizeText);
    static QString offlineHidden(int stat, const QString& filePath, const QString& sizeText);
    // The two spans that open the file and its folder.
    static QString openLinks(const QString& filePath);
    // The compact JSON of an offline-file message.
    static QString offlineFileBody(const QString& fileId, const QString& fileName, const QString& url,
                                   qint64 size);

    // The file name in ASCII double quotes, escaped.
    static QString quotedName(const QString& filePath);
};
