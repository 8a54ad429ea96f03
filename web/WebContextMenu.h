#pragma once
// The context menu the web views share: seven items, of which what was clicked decides which
// show (0 an image, 1 selected text, 2 selected text with an image, 5 the editor).
#include <QMenu>
#include <QPointer>

#include <array>
#include <functional>

class QAction;
class QObject;
class QString;
class QWidget;
class WebPictureJobs;

class WebContextMenu {
public:
    enum Item { ImgCopy, RichTextCopy, EditorCopy, Paste, ImgSave, SelectAll, ImgLink, ItemCount };
    using Handlers = std::array<std::function<void()>, ItemCount>;

    WebContextMenu() = default;
    WebContextMenu(const WebContextMenu&) = delete;
    WebContextMenu& operator=(const WebContextMenu&) = delete;
    ~WebContextMenu() { release(); }

    // Builds the menu on first use, each item calling its handler with `context` alive, then
    // shows the items of `kind`. An unknown kind leaves the menu as it was and answers false.
    bool prepare(QObject* context, int kind, const Handlers& handlers);
    // Deferred: the menu may be the one whose item is being handled.
    void release();

    // "另存为" of a picture: asks where, then saves a local picture at once and a remote (http or
    // https) one through `pictures`' download (none: not saved), whose result reaches
    // `downloaded` while `parent` lives. Problems are told to the user. True when a download was
    // started.
    static bool saveImageAs(QWidget* parent, WebPictureJobs* pictures, const QString& src,
                            std::function<void(bool ok)> downloaded);

    QMenu* menu() const { return m_menu; }
    QAction* action(Item item) const { return m_menu ? m_actions[item] : nullptr; }

private:
    QPointer<QMenu> m_menu;
    std::array<QAction*, ItemCount> m_actions{};
};
