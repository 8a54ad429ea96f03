#include "im/sync/NoticePopup.h"
