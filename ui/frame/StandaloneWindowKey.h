#pragma once
// Which standalone window a request means: a kind, plus the user, task or conversation it shows
// for kinds of which one window per id may be open. Kinds of one window have an empty id.

#include <QString>
#include <QtGlobal>

enum class StandaloneWindowKind {
    Profile,
    HeadImage,
    CultureWallSearch,
    Advice,
    CultureWishes,
    SeparationManager,
    SmsPrompt,
    GroupReadList,
    ChatHistory,
    PersonCard,
    NewPost,
    NewCircle,
    NewTask,
    CloneTask,
    TaskMembers,
    ChangeParentTask,
    ChangePlanEndDate,
    TaskTransfer,
    TaskModify,
    TaskTargets,
    TaskDiagram,
    TaskDiscussionGroup,
};

class StandaloneWindowKey {
public:
    StandaloneWindowKey() = default;
    explicit StandaloneWindowKey(StandaloneWindowKind kind, const QString& id = QString());

    StandaloneWindowKind kind() const { return m_kind; }
    QString id() const { return m_id; }

    bool operator==(const StandaloneWindowKey& other) const;
    bool operator!=(const StandaloneWindowKey& other) const { return !(*this == other); }

private:
    StandaloneWindowKind m_kind = StandaloneWindowKind::Profile;
    QString m_id;
};

uint qHash(const StandaloneWindowKey& key, uint seed = 0);
