#pragma once
// The organisation tree's model: the directory tree on view slot 0; a user row's tool tip is its
// signature broken into lines.

#include "contacts/Im_DirTreeModel.h"

class Im_UserOrgTreeModel : public Im_DirTreeModel {
    Q_OBJECT
public:
    explicit Im_UserOrgTreeModel(Im_DirItem* root, QObject* parent = nullptr, int slot = 0);

    QVariant data(const QModelIndex& index, int role) const override;
};
