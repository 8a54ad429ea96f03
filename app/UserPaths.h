#pragma once
// The per-user folder tree under the documents folder and the per-user settings file.
// Every builder creates its folder (with missing parents) when asked. Ids that name folders come
// from the server, so an id that could leave its parent folder ("..", a separator) is refused:
// the builders then return the empty text and create nothing.

#include <QString>

// True when the text can be used as one folder name inside a parent folder.
bool isSafeFolderName(const QString& name);

QString appDataRoot();
QString usersDir();
QString currentUserDir();
QString userDbDir();
// The db folder of `userId`'s folder (made when missing); "" for an unusable id.
QString userDbDirFor(const QString& userId);
QString userImageDir();
QString userHeadIcoDir();
// The head-icon folder of `userId`'s folder (made when missing); "" for an unusable id.
QString userHeadIcoDirFor(const QString& userId);
QString userWordIcoDir();
QString defaultFileRecvDir();
QString fileRecvDir();
QString taskFileDir();
QString taskFileDirFor(const QString& taskId);
QString userTempDir();
QString soundDir();
QString logDir();
QString logBeforeLoginDir();
QString userDirFor(const QString& userId);
QString headIcoHistoryDir();
QString jsonCacheDir();
// True when the path lies inside the users' data folder (appDataRoot()/Users), where every
// file is its user's data and is kept owner-only.
bool isInUsersData(const QString& path);
// Makes a file readable and writable by its owner only.
bool makeOwnerOnly(const QString& path);

// Kind 1: the settings file "<user id>.ini"; any other kind "<user id>.qv".
QString userFilePath(int kind = 1);
// Creates the signed-in user's settings file (kind 1) owner-only when it is not there yet.
void ensureUserSettingsFile();

QString getSaveAsPath();
void setSaveAsPath(const QString& filePath);
QString getOpenFilePath();
void setOpenFilePath(const QString& filePath);

// Why nothing can be saved in the folder (it cannot be made, is read-only, or the disk is full),
// or "" when a small file can be written, flushed and removed there.
QString folderWriteProblem(const QString& folder);
// folderWriteProblem of usersDir, said once per process: later calls give "".
QString usersDirWriteProblem();
