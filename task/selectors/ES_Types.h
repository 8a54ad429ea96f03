#pragma once
// The vocabulary every part of the employee selector shares with the windows that open it: the
// selector modes, what a chosen entry is, the tabs, and the record chosen entries travel in.
// Kept apart from the widgets so that the chat side can convert a choice without linking them.

#include <QList>
#include <QMetaType>
#include <QString>

// The three modes a window opens the selector in.
enum ES_Mode : int {
    ES_ModeTransferObject = 1, // forwarding: people, groups, lists, departments, the company
    ES_ModeRelevantStaff = 2,  // task people, posts: persons only
    ES_ModeECT = 3,            // mail recipients: persons with their addresses
};

enum ES_EmployeeType : int {
    ES_TypePerson = 0,
    ES_TypeGroup = 1,
    ES_TypeUserdefinedRoll = 2,
    ES_TypeDepartment = 3,
    ES_TypeCompany = 4,
    ES_TypeExternalContact = 5,
};

enum ES_TabType : int {
    ES_TabExternalContact = 0,
    ES_TabOrganization = 1,
    ES_TabGroup = 2,
    ES_TabUserdefinedRoll = 3,
    ES_TabLatestContacts = 4,
};

struct ES_EmployeeDataStr {
    QString name;
    QString mail; // empty except for kind 5
    QString id;
    ES_EmployeeType empType = ES_TypePerson;
};

// The conversation code of a chosen entry's kind: 10001 person, 20001 group, 20002 department or
// company; 0 for what is no conversation.
int esEmployeeTypeToChatType(int empType);

Q_DECLARE_METATYPE(ES_EmployeeType)
Q_DECLARE_METATYPE(ES_TabType)
Q_DECLARE_METATYPE(ES_EmployeeDataStr)
