#include "contacts/Dg_InnerSignal.h"
#include "contacts/Im_Item.h"

Dg_InnerSignal* Dg_InnerSignal::instance() {
    static Dg_InnerSignal* signal = new Dg_InnerSignal; // lives as long as the process
    return signal;
}
