#pragma once
// The windows a web page opens in the folders above the views: the new-task, post and
// colleague-circle windows.

class WebWindowOpener {
public:
    virtual ~WebWindowOpener() = default;

    virtual void showCreateNewTask(int origin) = 0;
    virtual void showCreatePost(int kind) = 0;
    virtual void showCreateColleagueCircle(int kind) = 0;
};
