#pragma once
// The contact list's model: the tree below the contacts root on view slot 1; directory rows show
// their label.

#include "contacts/Im_UserOrgTreeModel.h"

class Im_ContactsListModel : public Im_UserOrgTreeModel {
    Q_OBJECT
public:
    explicit Im_ContactsListModel(Im_DirItem* root, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
};
