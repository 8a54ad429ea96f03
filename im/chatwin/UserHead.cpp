#include "im/chatwin/UserHead.h"

#include "ui/frame/RoundImageWidget.h"

#include <QLabel>
#include <QVBoxLayout>

UserHead::UserHead(const UserHeadInfo& info) : m_info(info) {
    auto* column = new QVBoxLayout(this);
    column->addWidget(new RoundImageWidget(50, 50, info.headImage, info.name, this), 0, Qt::AlignHCenter);
    auto* name = new QLabel(info.name, this);
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
}

UserHead::~UserHead() = default;
