#pragma once
// What the tests of the two post editors share on top of the kit: a window of one kind deleted
// at the end of the test (also when it fails early) with its form's children by name, a kit made
// afresh for every test, the values of a posted form field, and a small file to attach.

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "PostEditorKit.h"
#include "tests/support/TestStores.h"

template <class Editor> struct PostEditorWindow {
    PostEditorWindow(UserStoreSource& stores, int kind) : w(new Editor(kind, WebViewDeps{}, stores)) {}
    ~PostEditorWindow() { delete w.data(); }
    Editor* operator->() const { return w; }
    template <class T> T* get(const char* name) const { return postChild<T>(w, name); }

    // The editor page has loaded, and holds `body` when one is given.
    bool ready(const QString& body = QString()) const {
        if (!PostEditorKit::editorLoaded(w->editor()))
            return false;
        if (!body.isEmpty())
            w->editor()->setHtml(body);
        return true;
    }

    QPointer<Editor> w;
};

// Every value of the posted form field `name`, in the order sent.
inline QStringList postFormValues(const HttpTestRequest& req, const QString& name) {
    QStringList values;
    for (const auto& p : req.form)
        if (p.first == name)
            values << p.second;
    return values;
}

// A file of `bytes` in `dir`; empty when it could not be written.
inline QString postTestFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The test class of an editor: every test starts with a kit of its own, signed in and serving
// the post.
class PostEditorTest : public QObject {
    Q_OBJECT

protected:
    // The stores the editors read, held as the program's sign-in holds them.
    TestStores m_stores;
    std::unique_ptr<PostEditorKit> m_kit;

private slots:
    void init() {
        m_kit = std::make_unique<PostEditorKit>();
        QVERIFY(m_kit->start());
    }
    void cleanup() { m_kit.reset(); }
};
