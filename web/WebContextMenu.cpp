#include "web/WebContextMenu.h"

#include <QAction>
#include <QMenu>

bool WebContextMenu::prepare(QObject* context, int kind, const Handlers& handlers)
{
    if (!m_menu) {
        m_menu = new QMenu(nullptr);
        static const char* const texts[ItemCount] = {"复制", "复制", "复制", "粘贴", "另存为", "全部选择", "复制链接"};
        for (int i = 0; i < ItemCount; ++i) {
            auto* a = new QAction(QString::fromUtf8(texts[i]), m_menu);
            m_menu->addAction(a);
            QObject::connect(a, &QAction::triggered, context, [h = handlers[i]] {
                if (h)
                    h();
            });
            m_actions[i] = a;
        }
    }
    QList<Item> visible;
    switch (kind) {
    case 0:
        visible = {ImgCopy, ImgSave, ImgLink};
        break;
    case 1:
        visible = {RichTextCopy};
        break;
    case 2:
        visible = {RichTextCopy, ImgSave};
        break;
    case 5:
        visible = {EditorCopy, Paste, SelectAll};
        break;
    default:
        return false;
    }
    for (int i = 0; i < ItemCount; ++i)
        m_actions[i]->setVisible(visible.contains(Item(i)));
    return true;
}

void WebContextMenu::release()
{
    if (m_menu)
        m_menu->deleteLater(); // the actions are its children
    m_menu = nullptr;
    m_actions.fill(nullptr);
}
