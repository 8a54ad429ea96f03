#pragma once
// Waits until the task window's rich-text editor has loaded its page and built the editor.

#include <QSignalSpy>
#include <QTest>
#include <QWebFrame>

#include "web/KindEditorView.h"

inline bool taskEditorReady(KindEditorView* view) {
    QSignalSpy loaded(view, &KindEditorView::kindEditorWebLoaded);
    if (!view->isLoaded() && !loaded.wait(10000))
        return false;
    return QTest::qWaitFor(
        [&] {
            return view->page()->mainFrame()->evaluateJavaScript(QStringLiteral("editor !== null")).toBool();
        },
        5000);
}
