// The address book: the organisation tree from a loaded contacts hub, checks of a subtree, the
// order of the submitted addresses, the contact editor's rules, and deleting, editing and adding
// external contacts against the HTTP test server.

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include "mail/client/EmailAddContact.h"
#include "mail/client/EmailContactShow.h"
#include "mail/client/EmailContactTreeDelegate.h"
#include "mail/client/EmailContactsWin.h"
#include "mail/client/EmailExternalContactListWidget.h"
#include "mail/client/EmailExternalContactListWidgetItem.h"
#include "task/selectors/MailAddrEditBox.h"
#include "tests/mail/MailClientTestEnv.h"
#include "tests/support/TestStores.h"
#include "ui/frame/FlowLayout.h"

namespace {

// Endpoint paths are appended straight onto this prefix, so its trailing slash has to stay.
const QString kBookApi = QStringLiteral("/qtask/api/");

QStringList rowsOf(const QStandardItemModel* m, const QModelIndex& parent = QModelIndex(), int depth = 0) {
    QStringList out;
    for (int i = 0; i < m->rowCount(parent); ++i) {
        const QModelIndex c = m->index(i, 0, parent);
        out << QString(depth, QLatin1Char(' ')) + c.data().toString() + "|" +
                   m->index(i, 1, parent).data().toString();
        // The column 0 index is passed down because QStandardItemModel hangs child rows under that
        // column here.
        out << rowsOf(m, c, depth + 1);
    }
    return out;
}

// Searches depth first for an exact column 0 text and returns the first hit, so a test should ask
// for names that occur once in the tree. An invalid index means the name was not found.
QModelIndex rowNamed(const QStandardItemModel* m, const QString& name,
                     const QModelIndex& parent = QModelIndex()) {
    for (int i = 0; i < m->rowCount(parent); ++i) {
        const QModelIndex c = m->index(i, 0, parent);
        if (c.data().toString() == name)
            return c;
        const QModelIndex deeper = rowNamed(m, name, c);
        if (deeper.isValid())
            return deeper;
    }
    return QModelIndex();
}

// A missing name gives an invalid index, whose empty data converts to 0, which is Qt::Unchecked.
// An Unchecked result therefore does not prove that the row exists; subtreeChecksAndSubmitOrder
// first sees the same row Checked.
Qt::CheckState checkOf(const QStandardItemModel* m, const QString& name) {
    return Qt::CheckState(rowNamed(m, name).data(Qt::CheckStateRole).toInt());
}

} // namespace

// One server and one set of stores serve the whole run. Qt Test calls init() before each test
// function and each data row, so a test may change contacts or script replies without upsetting
// the next one.
class tst_MailAddressBook : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;

    // Declared after m_stores because it is built from it: members are constructed in declaration
    // order and destroyed in reverse.
    MailClientWorld m_world{m_stores, WebViewDeps{}};

private slots:
    void initTestCase() { QVERIFY(m_world.start()); }
    void cleanupTestCase() { m_world.stop(); }
    void init() {
        MailClientWorld::signIn();
        m_world.freshStores();
        m_world.server.clear();
        // These two contacts are the baseline that row counts below rely on. x2 has no name on
        // purpose, so that its shown name has to be derived from its address.
        QVERIFY(m_world.contacts->syncContacts({externalContact("x1", QStringLiteral("客户"), "k@out.com"),
                                                externalContact("x2", QString(), "a.b-c@out.com")}));
    }

    void windowsOfBothKinds() {
        EmailContactsWin manage(m_stores, nullptr, EmailContactsManageWin);
        QCOMPARE(manage.windowTitle(), QStringLiteral("通讯录"));
        // The windows in this test are not shown, so isVisible() would be false for any child.
        // isHidden() tells whether the button itself was hidden.
        QVERIFY(manage.findChild<QPushButton*>("submitButton")->isHidden());
        QVERIFY(manage.findChild<QPushButton*>("addContactButton"));
        QVERIFY(!manage.orgTree()->isColumnHidden(3));
        EmailContactsWin find(m_stores, nullptr, EmailContactsFindWin);
        QCOMPARE(find.windowTitle(), QStringLiteral("选择相关人员"));
        QVERIFY(!find.findChild<QPushButton*>("submitButton")->isHidden());
        QVERIFY(!find.findChild<QPushButton*>("addContactButton"));
        QVERIFY(find.orgTree()->isColumnHidden(3));
        // The selection window opens on the external contacts, not on the organisation tree.
        QCOMPARE(find.findChild<QStackedWidget*>("stackedWidget")->currentWidget(), find.externalList());
    }

    // Compares the whole tree, then the extra roles on one contact, the row geometry and the
    // address collection.
    void treeFromTheHub() {
        EmailContactShow tree(nullptr, false);
        QCOMPARE(rowsOf(tree.contactModel()), (QStringList{QStringLiteral("公司|"), QStringLiteral(" 研发|"),
                                                           QStringLiteral("  王芳|wangfang@quorvane.com"),
                                                           QStringLiteral("  我|me@quorvane.com"),
                                                           QStringLiteral("  张伟|zhangwei@quorvane.com")}));
        const QModelIndex zw = rowNamed(tree.contactModel(), QStringLiteral("张伟"));
        QCOMPARE(zw.data(EmailContactShow::ContactPhoneRole).toString(), QStringLiteral("13800000001"));
        QCOMPARE(zw.data(EmailContactShow::SendMailMarkRole).toInt(), 1);
        QCOMPARE(tree.contactModel()->columnCount(), 4);
        QStyleOptionViewItem option;
        QCOMPARE(tree.itemDelegate()->sizeHint(option, zw).height(), 30);
        // QRect built from two points includes both corners, so in a row 100 wide and 30 high the
        // hot area is 28 by 20 pixels.
        QCOMPARE(EmailContactTreeDelegate::hotRect(QRect(0, 0, 100, 30)),
                 QRect(QPoint(60, 6), QPoint(87, 25)));
        QStringList mails;
        // Collection starts with the given row itself. The department has no address, so the first
        // entry is an empty string; the submitted list in the next test carries no such blank.
        tree.collectMailAddrs(rowNamed(tree.contactModel(), QStringLiteral("研发")), mails);
        QCOMPARE(mails,
                 (QStringList{"", "wangfang@quorvane.com", "me@quorvane.com", "zhangwei@quorvane.com"}));
    }

    void subtreeChecksAndSubmitOrder() {
        EmailContactsWin win(m_stores, nullptr, EmailContactsFindWin);
        EmailContactShow* tree = win.orgTree();
        const QStandardItemModel* m = tree->contactModel();
        // Clicking a department checks the people below it. The later click on one person unchecks
        // that person and leaves the department checked, so the submit has to go by the people's
        // own marks.
        tree->on_treeView_clicked(rowNamed(m, QStringLiteral("研发")));
        QCOMPARE(checkOf(m, QStringLiteral("王芳")), Qt::Checked);
        QCOMPARE(checkOf(m, QStringLiteral("我")), Qt::Checked);
        tree->on_treeView_clicked(rowNamed(m, QStringLiteral("我")));
        QCOMPARE(checkOf(m, QStringLiteral("我")), Qt::Unchecked);
        QCOMPARE(checkOf(m, QStringLiteral("研发")), Qt::Checked); // no partial state upwards
        win.externalList()->slotOnClickedListWidget(win.externalList()->model()->index(1, 0));
        QList<QStringList> submitted;
        // The signal hands over a non-const reference, so the slot must run directly during the
        // emit; the lambda keeps its own copy of the list.
        connect(&win, &EmailContactsWin::sigMailBoxListForContact, this,
                [&submitted](QStringList& l) { submitted << l; });
        win.show();
        win.findChild<QPushButton*>("submitButton")->click();
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(submitted.first(),
                 (QStringList{"k@out.com", "wangfang@quorvane.com", "zhangwei@quorvane.com"}));
        QVERIFY(!win.isVisible());
    }

    // A name typed in the find box and not picked: the one contact it names is submitted with the
    // checked ones; a name of nobody or of several stops the submit with a word.
    void submitSettlesTheTypedName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("submitted"); // empty: the window stays
        QTest::addColumn<QString>("told");
        QTest::newRow("a colleague") << "王芳" << QStringList{"wangfang@quorvane.com"} << "";
        QTest::newRow("an external contact") << "客户" << QStringList{"k@out.com"} << "";
        QTest::newRow("nobody") << "陈静" << QStringList{} << "没有找到“陈静”";
        QTest::newRow("several") << "14" << QStringList{} << "“14”对应多位人员"; // the colleagues' short id
    }
    void submitSettlesTheTypedName() {
        QFETCH(QString, typed);
        QFETCH(QStringList, submitted);
        QFETCH(QString, told);
        // Created before the click because a message box comes up during the submit, and the
        // checks right after it read what was recorded.
        BoxAnswerer boxes;
        EmailContactsWin win(m_stores, nullptr, EmailContactsFindWin);
        QList<QStringList> got;
        connect(&win, &EmailContactsWin::sigMailBoxListForContact, this,
                [&got](QStringList& l) { got << l; });
        win.show();
        FlowLayout* flow = win.findChild<MailAddrEditBox*>()->flowLayout();
        // The text field is expected as the last item of the flow layout. If another kind of
        // widget sits there the cast gives null, and the check below ends the test before the
        // field is used.
        auto* field = qobject_cast<QLineEdit*>(flow->itemAt(flow->count() - 1)->widget());
        QVERIFY(field);
        field->insert(typed);
        win.findChild<QPushButton*>("submitButton")->click();
        if (told.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
            // Exactly one submission is expected, holding just the address the typed name resolved
            // to.
            QCOMPARE(got, QList<QStringList>{submitted});
            QVERIFY(!win.isVisible());
        } else {
            // A refused submit emits nothing, keeps the window open and leaves the typed text in
            // place for correction.
            QVERIFY2(boxes.lastHas(told), qPrintable(boxes.seen().join('/')));
            QVERIFY(got.isEmpty());
            QVERIFY(win.isVisible());
            QCOMPARE(field->text(), typed);
        }
    }

    void findBoxChoiceChecksFirstRow() {
        EmailContactsWin win(m_stores, nullptr, EmailContactsFindWin);
        // The third argument is the contact's id. The window works out which list holds it, checks
        // its row and brings that list to the front: u2 leads to the tree, x1 to the external
        // list.
        win.on_setSelectAttn("", "", "u2");
        QCOMPARE(checkOf(win.orgTree()->contactModel(), QStringLiteral("王芳")), Qt::Checked);
        QCOMPARE(win.findChild<QStackedWidget*>("stackedWidget")->currentWidget(), win.orgTree());
        win.on_setSelectAttn("", "", "x1");
        QCOMPARE(win.findChild<QStackedWidget*>("stackedWidget")->currentWidget(), win.externalList());
        QStringList checked;
        win.externalList()->checkedMailAddrs(checked);
        QCOMPARE(checked, QStringList{"k@out.com"});
    }

    void externalRows() {
        EmailExternalContactListWidget list(m_stores, nullptr, false);
        QCOMPARE(list.count(), 2);
        QStringList names;
        for (int i = 0; i < list.count(); ++i)
            names << list.rowWidget(i)->shownName();
        QVERIFY(names.contains(QStringLiteral("abc")));
        QVERIFY(names.contains(QStringLiteral("客户")));
        // A given name wins over the address and is cut to 20 characters, counted as QChars and
        // not as bytes: 25 go in, 20 come out.
        QCOMPARE(EmailExternalContactListWidgetItem::displayName(QString(25, QChar(0x5B57)), "x@y"),
                 QString(20, QChar(0x5B57)));
    }

    // Mail and phone are judged independently, so a row can fail one and pass the other. The phone
    // rows cover the accepted second digits 3, 5, 7 and 8, a refused 2, and a number one digit
    // short of eleven.
    void contactRules_data() {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("mailOk");
        QTest::addColumn<bool>("phoneOk");
        QTest::newRow("dotted both") << "a.b@c.d.com"
                                     << "13812345678" << true << true;
        QTest::newRow("no dot in domain") << "a@c"
                                          << "15812345678" << false << true;
        QTest::newRow("empty mail") << ""
                                    << "17812345678" << false << true;
        QTest::newRow("18") << "a@b.cn"
                            << "18812345678" << true << true;
        QTest::newRow("12 refused") << "a@b.cn"
                                    << "12812345678" << true << false;
        QTest::newRow("ten digits") << "a@b.cn"
                                    << "1381234567" << true << false;
        // The length is right at eleven characters, so the bar alone must cause the refusal. A
        // pattern with a class such as [3|5] would let it through, since a bar inside brackets is
        // a literal character.
        QTest::newRow("pipe is no digit") << "a@b.cn"
                                          << "1|812345678" << true << false;
    }
    void contactRules() {
        QFETCH(QString, mail);
        QFETCH(QString, phone);
        QFETCH(bool, mailOk);
        QFETCH(bool, phoneOk);
        QCOMPARE(EmailAddContact::isValidMail(mail), mailOk);
        QCOMPARE(EmailAddContact::isValidPhone(phone), phoneOk);
    }

    void nameField_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("chinese") << QStringLiteral("王芳") << true;
        QTest::newRow("letters digits underscore") << "ab_12" << true;
        QTest::newRow("dot") << "a.b" << false;
        // Twenty characters is the last accepted length and twenty-one the first refused, the same
        // limit at which displayName cuts.
        QTest::newRow("twenty") << QString(20, 'a') << true;
        QTest::newRow("twenty-one") << QString(21, 'a') << false;
    }
    void nameField() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        EmailAddContact dialog(m_stores, nullptr, true);
        QLineEdit* edit = dialog.findChild<QLineEdit*>("nameEdit");
        // validate() takes its text and cursor position by non-const reference, so both need to be
        // local variables. An Intermediate result counts as not accepted here.
        QString text = name;
        int pos = 0;
        QCOMPARE(edit->validator()->validate(text, pos) == QValidator::Acceptable, accepted);
    }

    void addRefusedThenAccepted() {
        // The replies are used in order: the first confirm is refused with result 3, the second
        // succeeds with result 0. The success reply carries just an id and a version, so the
        // address seen in the new row has to come from what was entered.
        m_world.server.scriptSequence(
            kBookApi + "inbox/user/add_contact.json",
            {HttpTestReply::json("{\"result\":3,\"msg\":\"重复\"}"),
             HttpTestReply::json(
                 "{\"result\":0,\"msg\":\"ok\",\"contact\":{\"uuid\":\"x9\",\"version\":5}}")});
        // Opened before the add, so the new row can reach it only by the list reacting to the
        // change.
        EmailExternalContactListWidget open(m_stores, nullptr, false);
        BoxAnswerer boxes;
        QPointer<EmailAddContact> dialog = new EmailAddContact(m_stores, nullptr, true);
        // With this attribute closing deletes the dialog, and the QPointer then turns null. That
        // is how the test sees below that the dialog has closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setNameText(QStringLiteral("新人"));
        dialog->setMailBoxText("new@out.com");
        dialog->show();
        dialog->on_confirmButton_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.seen().isEmpty(), 5000);
        QVERIFY2(boxes.seen().join("").contains(QStringLiteral("重复")), qPrintable(boxes.seen().join("/")));
        QVERIFY(dialog);
        // After a refusal the dialog stays open and its button must work again, otherwise the
        // second attempt could not be made.
        QVERIFY(dialog->findChild<QPushButton*>("confirmButton")->isEnabled());
        dialog->on_confirmButton_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 5000);
        // Two contacts from init() plus the new one make three, with the new one appended as row
        // 2.
        QCOMPARE(open.count(), 3);
        QCOMPARE(open.rowWidget(2)->shownAddress(), QStringLiteral("new@out.com"));
    }

    void deleteThenEmptyListStillListens() {
        // The trailing 1 on x1 and x2 takes them out of the list, which leaves x3 alone, as the
        // count of 1 below confirms.
        QVERIFY(m_world.contacts->syncContacts(
            {externalContact("x1", QStringLiteral("客户"), "k@out.com", 2, 1),
             externalContact("x2", QString(), "a.b-c@out.com", 2, 1),
             externalContact("x3", QStringLiteral("唯一"), "one@out.com", 3)}));
        // The same reply is scripted with and without the .json ending, so the test does not
        // depend on which form the request uses.
        m_world.server.script(kBookApi + "inbox/user/del_contact/x3.json",
                              HttpTestReply::json("{\"result\":0,\"msg\":\"ok\"}"));
        m_world.server.script(kBookApi + "inbox/user/del_contact/x3",
                              HttpTestReply::json("{\"result\":0,\"msg\":\"ok\"}"));
        EmailExternalContactListWidget list(m_stores, nullptr, true);
        QCOMPARE(list.count(), 1);
        BoxAnswerer boxes(QStringLiteral("确定"));
        list.slotClickDeleteItem("x3");
        QVERIFY(list.isDeletionPending("x3"));
        // A second delete while the first is pending must be ignored: the box count below stays at
        // 1. The row itself goes later, once the server has answered, hence the timed wait.
        list.slotClickDeleteItem("x3");
        QTRY_COMPARE_WITH_TIMEOUT(list.count(), 0, 5000);
        QVERIFY(!list.isDeletionPending("x3"));
        QCOMPARE(boxes.seen().size(), 1);
        // Emptied, it still shows what is added afterwards.
        QVERIFY(m_world.contacts->syncContacts(
            {externalContact("x4", QStringLiteral("后来"), "later@out.com", 4)}));
        // The signal carries just an id, so x4 has to be in the store before it is announced. An
        // id with no contact behind it adds no row, and the count is 1, not 2.
        emit m_world.signalHub->sigEmailAddContact("x4");
        emit m_world.signalHub->sigEmailAddContact("unknown");
        QCOMPARE(list.count(), 1);
        list.slotOnClickedListWidget(list.model()->index(0, 0));
        QCOMPARE(list.item(0)->checkState(), Qt::Checked);
    }

    void editShowsWhatWasEntered() {
        EmailExternalContactListWidget list(m_stores, nullptr, false);
        // The order of the two rows is not assumed, so the row of x1 is looked up by its id.
        int row = list.rowWidget(0)->contactId() == "x1" ? 0 : 1;
        list.slotClickEditItem("x1", QStringLiteral("客户"), "k@out.com", "");
        QPointer<EmailAddContact> editor = list.editorOf("x1");
        QVERIFY(editor);
        // Editors are kept by contact id: asking again for x1 must give back the one already open.
        list.slotClickEditItem("x1", QStringLiteral("客户"), "k@out.com", "");
        QCOMPARE(list.editorOf("x1"), editor.data());
        // The entered name keeps its dot, although the name field's validator refuses dots and a
        // name derived from an address drops them. The row takes the new values as they are.
        list.slotModifContactMsgFinish("x1", QStringLiteral("客户.改"), "k2@out.com", "13800000000");
        QCOMPARE(list.rowWidget(row)->shownName(), QStringLiteral("客户.改"));
        QCOMPARE(list.rowWidget(row)->shownAddress(), QStringLiteral("k2@out.com"));
        QVERIFY(!list.editorOf("x1"));
        // The list forgets the editor at once, but the object itself may be deleted later from the
        // event loop, so this check has to wait.
        QTRY_VERIFY(!editor);
    }

    // Sends the enter and leave events directly, so no shown window or real mouse is needed. A row
    // built with true as its second argument keeps its buttons hidden even on enter.
    void hoverShowsRowButtons() {
        EmailExternalContactListWidgetItem manage(nullptr, false);
        manage.setContact("n", "a@b.cn", "", "id");
        QVERIFY(!manage.buttonsVisible());
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&manage, &enter);
        QVERIFY(manage.buttonsVisible());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&manage, &leave);
        QVERIFY(!manage.buttonsVisible());
        EmailExternalContactListWidgetItem find(nullptr, true);
        // Reusing the event is fine because sendEvent() delivers synchronously and does not take
        // ownership.
        QApplication::sendEvent(&find, &enter);
        QVERIFY(!find.buttonsVisible());
    }
};

// Supplies a main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_MailAddressBook)
#include "tst_MailAddressBook.moc"
