#pragma once
// Fills the lookups that the chat text helpers and notices read (app/ContactsHooks.h,
// app/OrgHooks.h) from the running contacts hub and the organisation store. Call once at
// start-up, on the main thread, before chat windows open; the hooks ask the hub of the moment
// (Im_UserListManager::instance) at each call, so it may be called before the hub exists.

void installContactsHooks();
