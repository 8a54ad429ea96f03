#include "im/chatwin/page/ChatPageHead.h"
