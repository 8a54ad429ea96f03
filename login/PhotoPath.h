#pragma once
// A photo's file kept as its folder and its file name. The folder is one string shared by every
// photo in it: a first sign-in at a large company queues a picture for each of ten thousand
// people into one folder, and the hub keeps each person's photo for the session. A path without
// a folder (a built-in picture, a bare file name) is all name. The whole path is made when asked.

#include <QString>

class PhotoPath {
public:
    PhotoPath() = default;
    // `folder` ends with '/' or is empty. Callers placing many photos in one folder pass one
    // string for it, so the photos share it.
    PhotoPath(const QString& folder, const QString& name) : m_folder(folder), m_name(name) {}

    // Split after the last '/'; the folder is the one string kept for it for the session (a
    // handful of folders at most), so photos split here share it too. Built-in pictures stay
    // whole: they are shared strings already.
    static PhotoPath fromPath(const QString& path);

    QString path() const;
    bool isEmpty() const { return m_folder.isEmpty() && m_name.isEmpty(); }
    const QString& folder() const { return m_folder; }
    const QString& name() const { return m_name; }

private:
    QString m_folder;
    QString m_name;
};
