#pragma once
// The web pages of the local demo service under "qtask/": company registration (whose form
// registers a person who can sign in at once, then hands the account to the client), password
// retrieval, the post bar and a post's detail, with the JSON calls they make (the posts themselves
// are DemoPostApi's). Registration and password pages are answered before sign-in.

#include <QObject>

class LocalDemoService;
struct HttpTestReply;

class DemoWebPages : public QObject {
    Q_OBJECT
public:
    explicit DemoWebPages(LocalDemoService* service);

    static QByteArray registrationPage();
    static QByteArray passwordPage();
    static QByteArray postBarPage();
    static QByteArray postDetailPage();

    // A page of the demo look with the bridge helpers ask(), b64() and enc().
    static QByteArray pageWith(const char* title, const QByteArray& body);
    static HttpTestReply htmlReply(const QByteArray& body);
};
