/*
 * Turns the numeric status of a file transfer into the HTML line of a conversation, and builds the
 * JSON body of an offline-file message. A line is joined from translated phrases, the quoted file
 * name and the size in full-width brackets; a successful transfer adds a second row with two
 * clickable spans. The message type comes back through a reference beside the text. No state is
 * kept between calls.
 */
#include "im/chatmgr/FileNoticeText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Serves a class that is no QObject and so has no tr() of its own; without a loaded translation
// the source text comes back.
QString tr(const char* text) { return QCoreApplication::translate("FileNoticeText", text); }

// The script reads the path back as this.title, so the path never becomes script text, and
// escaping stops a quote from ending the attribute. One arg() call fills all three places: chained
// calls would take a "%2" inside a path for a placeholder. The label goes in unescaped.
QString openSpan(const QString& title, const char* handler, const QString& label) {
    return QStringLiteral("<span title=\"%1\" onclick=\"jsobject.%2(this.title)\" "
                          "style=\"text-decoration:underline; cursor:pointer; color:dodgerblue;\">%3</span>")
        .arg(title.toHtmlEscaped(), QLatin1String(handler), label);
}
} // namespace

QString FileNoticeText::quotedName(const QString& filePath) {
    return QLatin1Char('"') + QFileInfo(filePath).fileName().toHtmlEscaped() + QLatin1Char('"');
}

QString FileNoticeText::openLinks(const QString& filePath) {
    return openSpan(filePath, "openFileClicked", tr("打开文件")) + QLatin1String("  ") +
           openSpan(QFileInfo(filePath).path(), "openFolderClicked", tr("打开所在文件夹"));
}

// An unlisted stat returns without writing type, so a caller tests the text for empty before it
// uses type.
QString FileNoticeText::online(int stat, const QString& filePath, const QString& sizeText, int& type) {
    const QString name = quotedName(filePath);
    const QString size = QStringLiteral(" （") + sizeText.toHtmlEscaped() + QStringLiteral("）");
    switch (stat) {
    case 0:
        type = 100;
        return tr("文件 ") + name + size + tr("发送成功") + QLatin1String("<br>") + openLinks(filePath);
    case 1:
        type = 100;
        return tr("文件 ") + name + size + tr("接收成功") + QLatin1String("<br>") + openLinks(filePath);
    case 2:
        type = 102;
        return tr("您取消了文件 ") + name + size + tr("的发送");
    case 3:
        type = 102;
        return tr("您取消了文件 ") + name + size + tr("的接收");
    case 4:
        type = 102;
        return tr("对方取消了文件 ") + name + size + tr("的发送");
    case 5:
        type = 102;
        return tr("对方取消了文件 ") + name + size + tr("的接收");
    case 6:
        type = 101;
        return tr("文件 ") + name + size + tr("发送失败！");
    case 7:
        type = 101;
        return tr("文件 ") + name + size + tr("接收失败！");
    case 8:
        type = 102;
        return tr("对方取消在线传输，转为发送离线文件 ") + name + QStringLiteral(" （") +
               sizeText.toHtmlEscaped() + QStringLiteral("）");
    default:
        return QString();
    }
}

// The numbers do not match those of online(): 4 is a cancel by the other side there (102) but a
// failed upload here (101).
QString FileNoticeText::offline(int stat, const QString& filePath, const QString& sizeText, int& type) {
    const QString name = quotedName(filePath);
    const QString size = QStringLiteral("（") + sizeText.toHtmlEscaped() + QStringLiteral("）");
    switch (stat) {
    case 1:
        type = 100;
        return tr("离线文件 ") + name + size + tr("接收成功") + QLatin1String("<br>") + openLinks(filePath);
    case 2:
        type = 102;
        return tr("您取消了离线文件 ") + name + size + tr("发送");
    case 3:
        type = 102;
        return tr("您取消了文件 ") + name + size + tr("的接收");
    case 4:
        type = 101;
        return tr("上传离线文件 ") + name + size + tr("发送失败，请重试");
    case 5:
        type = 101;
        return tr("下载离线文件 ") + name + size + tr("失败，请重试");
    default:
        return QString();
    }
}

// Both stats let through are cancels of type 102, so the local type is dropped.
QString FileNoticeText::onlineHidden(int stat, const QString& filePath, const QString& sizeText) {
    int type = 0;
    return stat == 2 || stat == 3 ? online(stat, filePath, sizeText, type) : QString();
}

QString FileNoticeText::offlineHidden(int stat, const QString& filePath, const QString& sizeText) {
    int type = 0;
    return stat == 2 || stat == 3 ? offline(stat, filePath, sizeText, type) : QString();
}

// The values need no HTML escaping here, as the JSON writer does its own. QJsonObject sorts its
// keys: data is written ahead of msgopt whatever the order of the inserts.
QString FileNoticeText::offlineFileBody(const QString& fileId, const QString& fileName, const QString& url,
                                        qint64 size) {
    QJsonObject data;
    data.insert(QStringLiteral("fileid"), fileId);
    data.insert(QStringLiteral("filename"), fileName);
    data.insert(QStringLiteral("url"), url);
    data.insert(QStringLiteral("filesize"), size);
    QJsonObject body;
    body.insert(QStringLiteral("msgopt"), QStringLiteral("onlinemsg"));
    body.insert(QStringLiteral("data"), data);
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}
