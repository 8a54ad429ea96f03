#pragma once
// The own profile window: a standalone window that opens on one of its pages.

#include "ui/frame/StandaloneWindow.h"

// Derived virtually, as every role is, so that one class may play several.
class ProfileWindow : public virtual StandaloneWindow {
public:
    virtual void setCurrentPage(int page) = 0;
};
