#pragma once
// Keys of the diagram node object and the drag-and-drop mime types, shared by the library and
// by every program that writes diagram files for it. Keys are compared exactly.

namespace QuorKeys {
inline constexpr char kTitle[] = "title";
inline constexpr char kUuid[] = "uuid";
inline constexpr char kShowid[] = "showid";
inline constexpr char kPid[] = "pid";
inline constexpr char kDetail[] = "detail";
inline constexpr char kPriority[] = "priority";
inline constexpr char kUrl[] = "url";
inline constexpr char kType[] = "type";
inline constexpr char kStatus[] = "status";
inline constexpr char kProgress[] = "progress";
inline constexpr char kChildren[] = "children";
inline constexpr char kSpearStyle[] = "spearstyle";
inline constexpr char kManagerName[] = "mgrname";
inline constexpr char kManagerId[] = "mgrid";
inline constexpr char kCreatorName[] = "creatorname";
inline constexpr char kCreatorId[] = "creatorid";
inline constexpr char kFollowers[] = "followers";
inline constexpr char kCreateDate[] = "createdate";
inline constexpr char kPlanEndDate[] = "planenddate";
inline constexpr char kIsMovable[] = "ismovable";

inline constexpr char kMimeIndexList[] = "QModelIndexList";
inline constexpr char kMimeTreeItems[] = "TreeItems";
} // namespace QuorKeys
