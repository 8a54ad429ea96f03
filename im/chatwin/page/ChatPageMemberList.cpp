#include "im/chatwin/page/ChatPageMemberList.h"
