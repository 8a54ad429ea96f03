#include "pages/PanelHooks.h"

PanelHooks& PanelHooks::instance()
{
    static PanelHooks hooks;
    return hooks;
}
