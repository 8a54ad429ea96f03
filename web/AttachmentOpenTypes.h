#pragma once
// Which files go straight to the desktop's opener: documents and pictures only. The name comes
// from a page or a colleague, and the opener runs whatever it is given (a ".desktop" file starts
// a program), so any other type stays saved and its folder is shown instead.

#include <QString>

class AttachmentOpenTypes {
public:
    // By the suffix of the file name (case ignored); no suffix is no known type.
    static bool opensDirectly(const QString& fileName);
    // The pictures among them.
    static bool isPictureType(const QString& fileName);
    // Shows the folder that holds `path` on the desktop instead of opening the file.
    static void showFolderOf(const QString& path);
};
